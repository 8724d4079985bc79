// Three-quark blocks with open source indices (see qqq_w.h).
#include "meas/hadron/qqq_w.h"

#include <vector>

#include "meas/hadron/hadron_sites.h"
#include "meas/hadron/spin_block_arrays.h"
#include "zam_layout.h"
#include "zam_stdio.h"

namespace Veltra {

using hadron_detail::Cplx;
using hadron_detail::SiteProp;

void compute_qqq(ZAM::multi2d<ThreeQuarks>& qqq, const ZAM::LatticePropagator& q1,
                 const ZAM::LatticePropagator& q2, const ZAM::LatticePropagator& q3,
                 const SftMom& phases, int t0, int bc_spec) {
  ZARIR::cout << "Starting the qqq code\n";
  const int n = ThreeQuarks::kSize;
  // Each row of this gamma has a single nonzero entry, so multiplying by it is a row permutation
  // with phases rather than a matrix product.
  const hadron_detail::GammaPerm g5 = hadron_detail::gammaPerm(5);
  hadron_detail::SliceMomentumSums sums(phases, n);
  std::vector<Cplx> values(n);
  SiteProp p1, p2, p3;
  for (int x = 0; x < ZAM::Layout::sitesOnNode(); ++x) {
    load(p1, q1, x);
    load(p2, q2, x);
    load(p3, q3, x);
    // Row j of Gamma(5) q1 is the phase times row col[j] of q1.
    SiteProp g;
    for (int j = 0; j < 4; ++j)
      for (int s = 0; s < 4; ++s)
        for (int a = 0; a < 3; ++a)
          for (int c = 0; c < 3; ++c)
            g.e[j][s][a][c] = hadron_detail::timesPhase(g5.phase[j], p1.e[g5.col[j]][s][a][c]);
    for (int s1 = 0; s1 < 4; ++s1)
      for (int c1 = 0; c1 < 3; ++c1)
        for (int s2 = 0; s2 < 4; ++s2)
          for (int c2 = 0; c2 < 3; ++c2) {
            // The diquark colour vector d_c = sum_j eps_abc g[j, a] q2[j, b].
            Cplx d[3];
            // d does not depend on i, s3 or c3, so it is formed once for each of the 144 choices
            // of (s1, c1, s2, c2) and reused for the 48 entries below; 144 x 48 = 6912.
            for (int c = 0; c < 3; ++c) {
              // (a, b, c) is a cyclic permutation of the colours, where eps is +1; exchanging a
              // and b gives the subtracted term. For c = 0 these are a = 1, b = 2, and the other
              // colour pairs contribute nothing.
              const int a = (c + 1) % 3, b = (c + 2) % 3;
              for (int j = 0; j < 4; ++j)
                d[c] = d[c] + g.e[j][s1][a][c1] * p2.e[j][s2][b][c2] -
                       g.e[j][s1][b][c1] * p2.e[j][s2][a][c2];
            }
            for (int i = 0; i < 4; ++i)
              for (int s3 = 0; s3 < 4; ++s3)
                for (int c3 = 0; c3 < 3; ++c3) {
                  Cplx v;
                  for (int c = 0; c < 3; ++c) v = v + d[c] * p3.e[i][s3][c][c3];
                  // The loops reach every index from 0 to 6911, so each site overwrites the whole
                  // buffer and it needs no clearing in between.
                  values[ThreeQuarks::index(c1, s1, c2, s2, c3, s3, i)] = v;
                }
          }
    sums.add(x, values.data());
  }
  // Must run after the last site is added and before any at() below, since it completes the sums
  // over the nodes.
  sums.finish();

  const int Nt = phases.numTimeSlices();
  for (int m = 0; m < phases.numMomenta(); ++m)
    for (int t = 0; t < Nt; ++t) {
      // The slices before the source wrapped past the lattice end.
      const double sign = (bc_spec < 0 && t < t0) ? -1.0 : 1.0;
      // With Nt = 16, t0 = 5 and bc_spec = -1, slice 3 goes to block 14 with its sign flipped,
      // while slice 5 goes to block 0 unchanged.
      ThreeQuarks& block = qqq(m, (t - t0 + Nt) % Nt);
      for (int L = 0; L < n; ++L) {
        const Cplx v = sign * sums.at(L, m, t);
        block[L].elem().elem().elem() = ZAM::RComplex<double>(v.re, v.im);
      }
    }
  ZARIR::cout << "Finished the qqq code\n";
}

void write_qqq(RecordFileWriter& to, const ZAM::multi2d<ThreeQuarks>& qqq, const SftMom& phases,
               const std::string& type, const std::string& sink) {
  const int Nt = phases.numTimeSlices();
  for (int m = 0; m < phases.numMomenta(); ++m) {
    ZAM::XMLBufferWriter rec;
    spin_block_detail::momentumRecordXML(rec, "qqq_desc", phases, m, type, sink);
    // One flat array per momentum, with entry L of time t at t * 6912 + L: t = 2, L = 5 lands at
    // 13829. Readers of the record depend on this order.
    ZAM::multi1d<ZAM::Complex> data(Nt * ThreeQuarks::kSize);
    for (int t = 0; t < Nt; ++t)
      for (int L = 0; L < ThreeQuarks::kSize; ++L) data[t * ThreeQuarks::kSize + L] = qqq(m, t)[L];
    to.record(rec, data);
  }
}

}  // namespace Veltra
