// The disconnected staggered loops estimated from a noise source eta and
// its solution psi = M^-1 eta, and the connected four-link pseudoscalar of
// two independent noise pairs. Each compute reduces its site field c(x) to
// one complex number per time slice (x_3) and stores it as row `sample`
// (staggered_loops_s.h); <a, b>(x) is the colour inner product conj(a) b,
// alpha and beta the staggered sign fields (stag_phases_s.h), psi_s the
// shift of psi by the hypercube offset given, through shift_deltaProp (the
// symmetric gauge-covariant shift; other options end the job).
//
//  class                              group name                   c(x)
//  local_scalar_loop                  loop_one_cross_one           <eta, psi>
//  non_local_scalar_loop              loop_gamma3_cross_one        alpha_3 <eta, psi_s>, delta (0,0,0,1)
//  zerolink_pseudoscalar_loop         loop_gamma5_cross_gamma5     alpha_0 beta_1 <eta, psi>
//  threelink_pseudoscalar_loop        loop_gamma3gamma5_cross_one  alpha_0 alpha_1 alpha_2 <eta, psi_s>, delta (1,1,1,0)
//  fourlink_pseudoscalar_loop         loop_gamma5_cross_one        -alpha_0..3 <eta, psi_s>, delta (1,1,1,1)
//  fourlink_pseudoscalar_kilcup_loop  loop_gamma5_cross_one_k      -2 Mass alpha_0..3 <psi_s, psi>, delta (1,1,1,1)
// Every loop's element name is "loop". The Kilcup loop is filled by
// compute(psi, sample, Mass); its compute(eta, psi, sample) does nothing.
// The four-link loop and the Kilcup one also take the shifted solution
// from their caller (computeShifted), so that a driver that feeds both the
// same psi shifts it once; fourLinkShift(psi) is that shift.
//
// fourlink_pseudoscalar_stoch_conn (group "stoch_conn_g5_cross_1",
// elements "stoch_conn_corr1", "stoch_conn_corr2"): compute(eta1, eta2,
// psi1, psi2, sample) stores c1 = -alpha_0..3 <eta1, psi2_s> and
// c2 = -alpha_0..3 <eta2, psi1_s>, delta (1,1,1,1).
//
// Constructors take (time_extent, n_samples, u, shift_type) as the
// accumulators do. All computes are collective.
#ifndef VELTRA_STAGGERED_LOOP_KINDS_S_H
#define VELTRA_STAGGERED_LOOP_KINDS_S_H

#include "meas/hadron/staggered_loops_s.h"

namespace Veltra {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> LoopLinks;
typedef ZAM::LatticeStaggeredFermion LoopField;

#define VELTRA_STAGGERED_LOOP(NAME)                                                    \
  class NAME : public staggered_loops {                                                \
   public:                                                                             \
    NAME(int time_extent, int n_samples, const LoopLinks& u, Stag_shift_option shift); \
    void compute(LoopField& q_source, LoopField& psi, int sample) override;            \
  };

VELTRA_STAGGERED_LOOP(local_scalar_loop)
VELTRA_STAGGERED_LOOP(non_local_scalar_loop)
VELTRA_STAGGERED_LOOP(zerolink_pseudoscalar_loop)
VELTRA_STAGGERED_LOOP(threelink_pseudoscalar_loop)
#undef VELTRA_STAGGERED_LOOP

class fourlink_pseudoscalar_loop : public staggered_loops {
 public:
  fourlink_pseudoscalar_loop(int time_extent, int n_samples, const LoopLinks& u,
                             Stag_shift_option shift);
  void compute(LoopField& q_source, LoopField& psi, int sample) override;
  void computeShifted(LoopField& q_source, const LoopField& psi_s, int sample);
  LoopField fourLinkShift(const LoopField& psi);
};

class fourlink_pseudoscalar_kilcup_loop : public staggered_loops {
 public:
  fourlink_pseudoscalar_kilcup_loop(int time_extent, int n_samples, const LoopLinks& u,
                                    Stag_shift_option shift);
  void compute(LoopField& q_source, LoopField& psi, int sample) override;
  void compute(LoopField& psi, int sample, ZAM::Real Mass);
  void computeShifted(const LoopField& psi, const LoopField& psi_s, int sample, ZAM::Real Mass);
};

class fourlink_pseudoscalar_stoch_conn : public stoch_conn_corr {
 public:
  fourlink_pseudoscalar_stoch_conn(int time_extent, int n_samples, const LoopLinks& u,
                                   Stag_shift_option shift);
  void compute(LoopField& q_source1, LoopField& q_source2, LoopField& psi1, LoopField& psi2,
               int sample) override;
};

}  // namespace Veltra

#endif
