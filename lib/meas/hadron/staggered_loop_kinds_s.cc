// The staggered loop kinds (see staggered_loop_kinds_s.h).
#include "meas/hadron/staggered_loop_kinds_s.h"

#include "util/gauge/stag_phases_s.h"

namespace Veltra {

namespace {

using StagPhases::alpha;
using StagPhases::beta;

ZAM::multi1d<int> offset(int d0, int d1, int d2, int d3) {
  ZAM::multi1d<int> d(4);
  d[0] = d0;
  d[1] = d1;
  d[2] = d2;
  d[3] = d3;
  return d;
}

// -alpha_0 alpha_1 alpha_2 alpha_3, the sign of the four-link loops.
ZAM::LatticeInteger fourLinkSign() {
  ZAM::LatticeInteger s = alpha(0) * alpha(1) * alpha(2) * alpha(3);
  return ZAM::LatticeInteger(-s);
}

}  // namespace

#define VELTRA_LOOP_NAMES(NAME, GROUP)                                               \
  NAME::NAME(int time_extent, int n_samples, const LoopLinks& u, Stag_shift_option s) \
      : staggered_loops(time_extent, n_samples, u, s) {                                \
    group_name = GROUP;                                                                \
    element_name = "loop";                                                             \
  }

VELTRA_LOOP_NAMES(local_scalar_loop, "loop_one_cross_one")
VELTRA_LOOP_NAMES(non_local_scalar_loop, "loop_gamma3_cross_one")
VELTRA_LOOP_NAMES(zerolink_pseudoscalar_loop, "loop_gamma5_cross_gamma5")
VELTRA_LOOP_NAMES(threelink_pseudoscalar_loop, "loop_gamma3gamma5_cross_one")
VELTRA_LOOP_NAMES(fourlink_pseudoscalar_loop, "loop_gamma5_cross_one")
VELTRA_LOOP_NAMES(fourlink_pseudoscalar_kilcup_loop, "loop_gamma5_cross_one_k")
#undef VELTRA_LOOP_NAMES

void local_scalar_loop::compute(LoopField& eta, LoopField& psi, int sample) {
  storeRow(sample, ZAM::localInnerProduct(eta, psi));
}

void non_local_scalar_loop::compute(LoopField& eta, LoopField& psi, int sample) {
  ZAM::multi1d<int> delta = offset(0, 0, 0, 1);
  const LoopField psi_s = shift_deltaProp(delta, psi);
  storeRow(sample, alpha(3) * ZAM::localInnerProduct(eta, psi_s));
}

void zerolink_pseudoscalar_loop::compute(LoopField& eta, LoopField& psi, int sample) {
  storeRow(sample, alpha(0) * beta(1) * ZAM::localInnerProduct(eta, psi));
}

void threelink_pseudoscalar_loop::compute(LoopField& eta, LoopField& psi, int sample) {
  ZAM::multi1d<int> delta = offset(1, 1, 1, 0);
  const LoopField psi_s = shift_deltaProp(delta, psi);
  storeRow(sample, alpha(0) * alpha(1) * alpha(2) * ZAM::localInnerProduct(eta, psi_s));
}

LoopField fourlink_pseudoscalar_loop::fourLinkShift(const LoopField& psi) {
  ZAM::multi1d<int> delta = offset(1, 1, 1, 1);
  return shift_deltaProp(delta, psi);
}

void fourlink_pseudoscalar_loop::compute(LoopField& eta, LoopField& psi, int sample) {
  computeShifted(eta, fourLinkShift(psi), sample);
}

void fourlink_pseudoscalar_loop::computeShifted(LoopField& eta, const LoopField& psi_s,
                                                int sample) {
  storeRow(sample, fourLinkSign() * ZAM::localInnerProduct(eta, psi_s));
}

void fourlink_pseudoscalar_kilcup_loop::compute(LoopField&, LoopField&, int) {}

void fourlink_pseudoscalar_kilcup_loop::compute(LoopField& psi, int sample, ZAM::Real Mass) {
  ZAM::multi1d<int> delta = offset(1, 1, 1, 1);
  computeShifted(psi, shift_deltaProp(delta, psi), sample, Mass);
}

void fourlink_pseudoscalar_kilcup_loop::computeShifted(const LoopField& psi,
                                                       const LoopField& psi_s, int sample,
                                                       ZAM::Real Mass) {
  // (-2 m) (alpha_0..3) <psi_s, psi>: the four-link sign carries the minus.
  const ZAM::Real twoMass = ZAM::Real(2.0) * Mass;
  storeRow(sample, twoMass * (fourLinkSign() * ZAM::localInnerProduct(psi_s, psi)));
}

fourlink_pseudoscalar_stoch_conn::fourlink_pseudoscalar_stoch_conn(int time_extent,
                                                                   int n_samples,
                                                                   const LoopLinks& u,
                                                                   Stag_shift_option s)
    : stoch_conn_corr(time_extent, n_samples, u, s) {
  group_name = "stoch_conn_g5_cross_1";
  element_name1 = "stoch_conn_corr1";
  element_name2 = "stoch_conn_corr2";
}

void fourlink_pseudoscalar_stoch_conn::compute(LoopField& eta1, LoopField& eta2,
                                               LoopField& psi1, LoopField& psi2, int sample) {
  ZAM::multi1d<int> delta = offset(1, 1, 1, 1);
  const LoopField psi1_s = shift_deltaProp(delta, psi1);
  const LoopField psi2_s = shift_deltaProp(delta, psi2);
  const ZAM::LatticeInteger sign = fourLinkSign();
  storeRows(sample, sign * ZAM::localInnerProduct(eta1, psi2_s),
            sign * ZAM::localInnerProduct(eta2, psi1_s));
}

}  // namespace Veltra
