// Three-quark blocks with open source spins and colours, projected onto
// the momenta of a set, and their record files.
//
// ThreeQuarks  one block: 6912 complex numbers, entry
//     L = c1 + 3 (s1 + 4 (c2 + 3 (s2 + 4 (c3 + 3 (s3 + 4 i))))) for the
//     source spins s and colours c of the three quarks and the sink spin i
//     of the third; a default-made block holds its 6912 entries.
// compute_qqq(qqq, q1, q2, q3, phases, t0, bc_spec)  collective: prints
//     "Starting the qqq code" and "Finished the qqq code". qqq must have
//     one row per momentum of phases and Nt blocks per row (not resized);
//     block qqq[m][(t - t0 + Nt) mod Nt] entry L holds the projection at
//     momentum m of the slice-t sum of
//       sum_j eps_abc (Gamma(5) q1)[j, a; s1, c1] q2[j, b; s2, c2] q3[i, c; s3, c3]
//     (q[sink spin, sink colour; source spin, source colour]), negated
//     when bc_spec < 0 and t < t0. Requires 0 <= t0 < Nt. One visit per
//     site for every entry, momentum and slice; one global sum.
// write_qqq(to, qqq, phases, type, sink)  collective: one record per
//     momentum m, in order: record XML <qqq_desc> mom (the Nd-1 integer
//     components), type, sink </qqq_desc>; data the Nt x 6912 complex
//     numbers of row m, block after block. The writer's state is tested
//     after every record (vorn_record_file.h): a record not written ends
//     the job through the writer's refusal, naming the file.
#ifndef VELTRA_QQQ_W_H
#define VELTRA_QQQ_W_H

#include <string>

#include "io/vorn_record_file.h"
#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

class ThreeQuarks {
 public:
  static constexpr int kSize = 6912;
  ThreeQuarks() : comp(kSize) {}
  static int index(int c1, int s1, int c2, int s2, int c3, int s3, int i) {
    return c1 + 3 * (s1 + 4 * (c2 + 3 * (s2 + 4 * (c3 + 3 * (s3 + 4 * i)))));
  }
  ZAM::Complex& operator[](int L) { return comp[L]; }
  const ZAM::Complex& operator[](int L) const { return comp[L]; }

 private:
  ZAM::multi1d<ZAM::Complex> comp;
};

void compute_qqq(ZAM::multi2d<ThreeQuarks>& qqq, const ZAM::LatticePropagator& q1,
                 const ZAM::LatticePropagator& q2, const ZAM::LatticePropagator& q3,
                 const SftMom& phases, int t0, int bc_spec);

void write_qqq(RecordFileWriter& to, const ZAM::multi2d<ThreeQuarks>& qqq, const SftMom& phases,
               const std::string& type, const std::string& sink);

}  // namespace Veltra

#endif
