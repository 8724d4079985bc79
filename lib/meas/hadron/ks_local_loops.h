// The drivers of the staggered disconnected-loop estimates: n_samples
// noise samples, each a volume source (volume_source_s.h) solved by the
// caller's solver, its record written, and the six loop accumulators fed
// (staggered_loop_kinds_s.h); after the last sample each writes its mean
// and error.
//
// ks_local_loops(qprop, noise_source, psi, u, xml, gauge_shift, sym_shift,
//     loop_checkpoint, time_extent, Mass, n_samples, RsdCG, CFGNO,
//     volume_source, src_seperation, j_decay)
//   writes the group "local_loops_s": "Mass", "Random_volume_source",
//   "Number_of_samples"; per sample "Qprop_noise" (Noise_number, RsdCG,
//   n_count, Seed: the generator's seed before the sample's fill) and, with
//   loop_checkpoint, the six checkpoint blocks; then the six final blocks,
//   in the order local_scalar, non_local_scalar, threelink, fourlink,
//   fourlink Kilcup (fed psi and Mass), zerolink. The noise comes from the
//   generator seeded from CFGNO (limbs CFGNO & 4095, >> 12, >> 24, 0), so it
//   depends on the configuration number only; the run's generator is saved
//   before and restored after, so later measurements see it as it was.
//   Prints "SEED = " and "Noise sample: N" per sample (primary node).
// ks_fuzz_loops(qprop, noise_source, psi, psi_fuzzed, u, smeared_links, xml,
//     ..., volume_source, fuzz_width, src_seperation, j_decay)
//   the same under "fuzz_loops_s" with "fuzz_width" after
//   "Number_of_samples"; psi_fuzzed = fuzz_smear(smeared_links, psi,
//   fuzz_width) feeds the first four loops, the unsmeared psi the Kilcup
//   and zerolink ones.
// ks_local_loops(qprop, noise_source, psi, u, xml, xml_in, time_extent, ...)
//   the first form under "ks_local_loops", its three switches read from
//   xml_in at /propagator/param/use_gauge_invar_oper, use_sym_shift_oper and
//   loop_checkpoint (a read error prints "Error reading data: " and passes
//   on).
// ks_local_loops_and_stoch_conn(...)  the first form's arguments; a second
//   source stream with counters of its own (filled after the first from
//   the same generator) and the connected four-link pseudoscalar: per
//   sample "n_count1", "n_count2" and the pair's sample block, then
//   "OUTNOW!!!!"; after the six final blocks "OUTNOW1!!!!", the pair's
//   final block, "OUTNOW2!!!!" (the OUTNOW lines on the primary node).
//
// Per sample each solution is shifted once, to the full hypercube
// (StagCornerShifts, whose subsets on the way serve the non-local and
// three-link loops), and its loops are filled in one pass over the sites;
// the loops' work fields are made once per call, not per sample.
//
// Refused before anything is written (code 1): the loops' shifts are only
// defined gauge-covariant and symmetric, so gauge_shift and sym_shift must
// both be set ("... the disconnected loops need use_gauge_invar_oper and
// use_sym_shift_oper"); n_samples below 2 (no error estimate); a MOD
// source kind with src_seperation below 1; a CFGNO whose seed is zero.
// Collective.
#ifndef VELTRA_KS_LOCAL_LOOPS_H
#define VELTRA_KS_LOCAL_LOOPS_H

#include "actions/ferm/invert/syssolver.h"
#include "core/handle.h"
#include "meas/hadron/volume_source_s.h"
#include "zam.h"

namespace Veltra {

typedef Handle<const SystemSolver<ZAM::LatticeStaggeredFermion>> StaggeredSolverHandle;

void ks_local_loops(const StaggeredSolverHandle& qprop, ZAM::LatticeStaggeredFermion& noise_source,
                    ZAM::LatticeStaggeredFermion& psi,
                    const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::XMLWriter& xml_out,
                    bool gauge_shift, bool sym_shift, bool loop_checkpoint, int time_extent,
                    ZAM::Real Mass, int n_samples, ZAM::Real RsdCG, int CFGNO,
                    VolSrc volume_source, int src_seperation, int j_decay);

void ks_fuzz_loops(const StaggeredSolverHandle& qprop, ZAM::LatticeStaggeredFermion& noise_source,
                   ZAM::LatticeStaggeredFermion& psi, ZAM::LatticeStaggeredFermion& psi_fuzzed,
                   const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                   const ZAM::multi1d<ZAM::LatticeColorMatrix>& smeared_links,
                   ZAM::XMLWriter& xml_out, bool gauge_shift, bool sym_shift,
                   bool loop_checkpoint, int time_extent, ZAM::Real Mass, int n_samples,
                   ZAM::Real RsdCG, int CFGNO, VolSrc volume_source, int fuzz_width,
                   int src_seperation, int j_decay);

void ks_local_loops(const StaggeredSolverHandle& qprop, ZAM::LatticeStaggeredFermion& noise_source,
                    ZAM::LatticeStaggeredFermion& psi, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                    ZAM::XMLWriter& xml_out, ZAM::XMLReader& xml_in, int time_extent,
                    ZAM::Real Mass, int n_samples, ZAM::Real RsdCG, int CFGNO,
                    VolSrc volume_source, int src_seperation, int j_decay);

void ks_local_loops_and_stoch_conn(const StaggeredSolverHandle& qprop,
                                   ZAM::LatticeStaggeredFermion& noise_source,
                                   ZAM::LatticeStaggeredFermion& psi,
                                   const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                                   ZAM::XMLWriter& xml_out, bool gauge_shift, bool sym_shift,
                                   bool loop_checkpoint, int time_extent, ZAM::Real Mass,
                                   int n_samples, ZAM::Real RsdCG, int CFGNO,
                                   VolSrc volume_source, int src_seperation, int j_decay);

}  // namespace Veltra

#endif
