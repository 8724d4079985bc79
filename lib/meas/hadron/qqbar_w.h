// Quark-antiquark blocks with open spins and colours, projected onto the
// momenta of a set, and their record files.
//
// compute_qqbar(qqbar, q1, q2, phases, t0)  collective: prints "Starting
//     the qqbar code" and "Finished the qqbar code". q2 enters as the
//     antiquark: M = Gamma(15) adj(q2) q1 at every site. qqbar must have one
//     row per momentum of phases and Nt entries per row (not resized);
//     qqbar[m][(t - t0 + Nt) mod Nt] holds, at (spin i, spin j, colour k,
//     colour l), the projection at momentum m of the slice-t sum of
//     M[i, k; j, l]. No boundary sign. Requires 0 <= t0 < Nt. One visit per
//     site, one global sum.
// write_qqbar(to, qqbar, phases, type, sink)  collective: one record per
//     momentum, as write_qqq (qqq_w.h) with the record XML <qqbar_desc> and
//     the data the Nt spin-colour matrices of row m; a record not written
//     ends the job through the writer's refusal, naming the file.
#ifndef VELTRA_QQBAR_W_H
#define VELTRA_QQBAR_W_H

#include <string>

#include "io/vorn_record_file.h"
#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void compute_qqbar(ZAM::multi2d<ZAM::Propagator>& qqbar, const ZAM::LatticePropagator& q1,
                   const ZAM::LatticePropagator& q2, const SftMom& phases, int t0);

void write_qqbar(RecordFileWriter& to, const ZAM::multi2d<ZAM::Propagator>& qqbar,
                 const SftMom& phases, const std::string& type, const std::string& sink);

}  // namespace Veltra

#endif
