// The staggered loop kinds (see staggered_loop_kinds_s.h).
#include "meas/hadron/staggered_loop_kinds_s.h"

#include "util/gauge/stag_phases_s.h"

namespace Veltra {

namespace {

using StagPhases::alpha;
using StagPhases::beta;

// -alpha_0 alpha_1 alpha_2 alpha_3, the sign of the four-link loops.
ZAM::LatticeInteger fourLinkSign() {
  // The product is a site field. Where the four alphas multiply to +1 the loop gets -1, and where
  // they multiply to -1 it gets +1.
  ZAM::LatticeInteger s = alpha(0) * alpha(1) * alpha(2) * alpha(3);
  return ZAM::LatticeInteger(-s);
}

ZAM::LatticeInteger zeroLinkSign() { return alpha(0) * beta(1); }
ZAM::LatticeInteger nonLocalSign() { return alpha(3); }
ZAM::LatticeInteger threeLinkSign() { return alpha(0) * alpha(1) * alpha(2); }

// Runs one trace as a pass of length 1. The trace is usually a temporary of the calling statement,
// which lives until this call returns, so taking its address is enough.
void fill(int sample, const LoopTrace& t) { traceLoops(sample, &t, 1); }

}  // namespace

local_scalar_loop::local_scalar_loop(int time_extent, int n_samples, const LoopLinks& u,
                                     Stag_shift_option s)
    : staggered_loops(time_extent, n_samples, u, s) {
  group_name = "loop_one_cross_one";
  element_name = "loop";
}

// The sign field is built once and kept as a member because each LoopTrace holds a pointer to it.
// A field built inside trace would be gone before traceLoops read it.
zerolink_pseudoscalar_loop::zerolink_pseudoscalar_loop(int time_extent, int n_samples,
                                                       const LoopLinks& u, Stag_shift_option s)
    : staggered_loops(time_extent, n_samples, u, s), sign(zeroLinkSign()) {
  group_name = "loop_gamma5_cross_gamma5";
  element_name = "loop";
}

// Sets no group or element name; the constructors of the derived loops do that in their bodies. A
// trace points at group_name instead of copying it, so the later assignment is seen.
shifted_noise_loop::shifted_noise_loop(int time_extent, int n_samples, const LoopLinks& u,
                                       Stag_shift_option s, int corner,
                                       const ZAM::LatticeInteger& sign_field)
    : staggered_loops(time_extent, n_samples, u, s), corner_(corner), sign(sign_field) {}

// corner is a static constant of this class, so it can be passed before the base is constructed.
// Bit mu of the index is the offset in direction mu: 8 = 2^3 is (0,0,0,1).
non_local_scalar_loop::non_local_scalar_loop(int time_extent, int n_samples, const LoopLinks& u,
                                             Stag_shift_option s)
    : shifted_noise_loop(time_extent, n_samples, u, s, corner, nonLocalSign()) {
  group_name = "loop_gamma3_cross_one";
  element_name = "loop";
}

// Corner 7 = 1 + 2 + 4 moves one step in each of directions 0, 1 and 2 and leaves the time slice
// alone, matching the three alphas of its sign.
threelink_pseudoscalar_loop::threelink_pseudoscalar_loop(int time_extent, int n_samples,
                                                         const LoopLinks& u, Stag_shift_option s)
    : shifted_noise_loop(time_extent, n_samples, u, s, corner, threeLinkSign()) {
  group_name = "loop_gamma3gamma5_cross_one";
  element_name = "loop";
}

// Corner 15 = 1 + 2 + 4 + 8 is the opposite corner of the hypercube, one step in every direction.
fourlink_pseudoscalar_loop::fourlink_pseudoscalar_loop(int time_extent, int n_samples,
                                                       const LoopLinks& u, Stag_shift_option s)
    : shifted_noise_loop(time_extent, n_samples, u, s, corner, fourLinkSign()) {
  group_name = "loop_gamma5_cross_one";
  element_name = "loop";
}

fourlink_pseudoscalar_kilcup_loop::fourlink_pseudoscalar_kilcup_loop(int time_extent,
                                                                     int n_samples,
                                                                     const LoopLinks& u,
                                                                     Stag_shift_option s)
    : staggered_loops(time_extent, n_samples, u, s), sign(fourLinkSign()) {
  group_name = "loop_gamma5_cross_one_k";
  element_name = "loop";
}

LoopTrace local_scalar_loop::trace(const LoopField& eta, const LoopField& psi) {
  return traceWith(eta, psi, nullptr);
}

void local_scalar_loop::compute(LoopField& eta, LoopField& psi, int sample) {
  fill(sample, trace(eta, psi));
}

// Both fields are taken at the same site, so the solution goes in unshifted and just the sign
// field sets this trace apart from the local scalar.
LoopTrace zerolink_pseudoscalar_loop::trace(const LoopField& eta, const LoopField& psi) {
  return traceWith(eta, psi, &sign);
}

void zerolink_pseudoscalar_loop::compute(LoopField& eta, LoopField& psi, int sample) {
  fill(sample, trace(eta, psi));
}

// Expects the solution already shifted to this loop's corner and does not shift it again; compute
// passes the shifted field.
LoopTrace shifted_noise_loop::trace(const LoopField& eta, const LoopField& psi_s) {
  return traceWith(eta, psi_s, &sign);
}

void shifted_noise_loop::compute(LoopField& eta, LoopField& psi, int sample) {
  // The shifted field is a temporary that the trace points to. It lives to the end of this full
  // statement, so the whole pass must stay in one expression; storing the trace first would leave
  // it with a dangling pointer.
  fill(sample, trace(eta, shiftToCorner(corner_, psi)));
}

// No mass is given here, so nothing can be scaled and the tables stay as they are. The overload
// that takes Mass does the filling.
void fourlink_pseudoscalar_kilcup_loop::compute(LoopField&, LoopField&, int) {}

// (-2 m) (alpha_0..3) <psi_s, psi>: the four-link sign carries the minus.
LoopTrace fourlink_pseudoscalar_kilcup_loop::trace(const LoopField& psi, const LoopField& psi_s,
                                                   ZAM::Real Mass) {
  // The order matters, since the first field is the conjugated one: here it is the shifted
  // solution.
  LoopTrace t = traceWith(psi_s, psi, &sign);
  // traceLoops reads scale only when scaled is set, so the two are set together. For Mass = 0.05
  // the scale is 0.1, and a site where the alphas multiply to +1 contributes -0.1 <psi_s, psi>.
  t.scaled = true;
  t.scale = ZAM::Real(2.0) * Mass;
  return t;
}

// Needs no noise source: the solution is paired with its own shifted copy.
void fourlink_pseudoscalar_kilcup_loop::compute(LoopField& psi, int sample, ZAM::Real Mass) {
  fill(sample, trace(psi, shiftToCorner(corner, psi), Mass));
}

fourlink_pseudoscalar_stoch_conn::fourlink_pseudoscalar_stoch_conn(int time_extent,
                                                                   int n_samples,
                                                                   const LoopLinks& u,
                                                                   Stag_shift_option s)
    : stoch_conn_corr(time_extent, n_samples, u, s), sign(fourLinkSign()) {
  group_name = "stoch_conn_g5_cross_1";
  element_name1 = "stoch_conn_corr1";
  element_name2 = "stoch_conn_corr2";
}

LoopTrace fourlink_pseudoscalar_stoch_conn::trace1(const LoopField& eta1, const LoopField& psi2_s) {
  // The qualification is needed: the two-argument trace1 of this class hides the base's version,
  // which takes the sign as a third argument.
  return stoch_conn_corr::trace1(eta1, psi2_s, &sign);
}

LoopTrace fourlink_pseudoscalar_stoch_conn::trace2(const LoopField& eta2, const LoopField& psi1_s) {
  return stoch_conn_corr::trace2(eta2, psi1_s, &sign);
}

// Crosses the pairs, each source with the other pair's solution, so the two noise vectors in a
// product are independent.
void fourlink_pseudoscalar_stoch_conn::compute(LoopField& eta1, LoopField& eta2,
                                               LoopField& psi1, LoopField& psi2, int sample) {
  // The shifted fields are named locals because the traces in both keep their addresses until
  // traceLoops has finished. Temporaries inside the initialiser would end with that statement.
  const LoopField psi1_s = shiftToCorner(corner, psi1);
  const LoopField psi2_s = shiftToCorner(corner, psi2);
  const LoopTrace both[2] = {trace1(eta1, psi2_s), trace2(eta2, psi1_s)};
  // One pass over the sites fills row sample of both tables.
  traceLoops(sample, both, 2);
}

}  // namespace Veltra
