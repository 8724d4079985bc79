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
//
// fourlink_pseudoscalar_stoch_conn (group "stoch_conn_g5_cross_1",
// elements "stoch_conn_corr1", "stoch_conn_corr2"): compute(eta1, eta2,
// psi1, psi2, sample) stores c1 = -alpha_0..3 <eta1, psi2_s> and
// c2 = -alpha_0..3 <eta2, psi1_s>, delta (1,1,1,1).
//
// For a driver that shifts the solution itself (StagCornerShifts, one
// shift to the full hypercube serving every offset) and fills several
// loops in one pass (traceLoops), each shifted loop names its offset by
// its corner index (`corner`) and every kind gives the LoopTrace of its
// c(x) from the fields it reads, the shifted solution already shifted:
// trace(eta, psi) (local, zero-link), trace(eta, psi_s) (non-local,
// three-link, four-link), trace(psi, psi_s, Mass) (Kilcup),
// trace1(eta1, psi2_s) and trace2(eta2, psi1_s) (the connected pair). A
// trace refers to the fields and to the loop, which must outlive it;
// traceLoops of it stores what compute stores, to the bit.
//
// Constructors take (time_extent, n_samples, u, shift_type) as the
// accumulators do. All computes are collective.
#ifndef VELTRA_STAGGERED_LOOP_KINDS_S_H
#define VELTRA_STAGGERED_LOOP_KINDS_S_H

#include "meas/hadron/staggered_loops_s.h"

namespace Veltra {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> LoopLinks;
typedef ZAM::LatticeStaggeredFermion LoopField;

class local_scalar_loop : public staggered_loops {
 public:
  local_scalar_loop(int time_extent, int n_samples, const LoopLinks& u, Stag_shift_option shift);
  void compute(LoopField& q_source, LoopField& psi, int sample) override;
  LoopTrace trace(const LoopField& q_source, const LoopField& psi);
};

class zerolink_pseudoscalar_loop : public staggered_loops {
 public:
  zerolink_pseudoscalar_loop(int time_extent, int n_samples, const LoopLinks& u,
                             Stag_shift_option shift);
  void compute(LoopField& q_source, LoopField& psi, int sample) override;
  LoopTrace trace(const LoopField& q_source, const LoopField& psi);

 private:
  ZAM::LatticeInteger sign;
};

// A loop of the noise source and the solution shifted to `corner`.
class shifted_noise_loop : public staggered_loops {
 public:
  void compute(LoopField& q_source, LoopField& psi, int sample) override;
  LoopTrace trace(const LoopField& q_source, const LoopField& psi_s);

 protected:
  shifted_noise_loop(int time_extent, int n_samples, const LoopLinks& u, Stag_shift_option shift,
                     int corner, const ZAM::LatticeInteger& sign);

 private:
  int corner_;
  ZAM::LatticeInteger sign;
};

class non_local_scalar_loop : public shifted_noise_loop {
 public:
  static const int corner = 8;
  non_local_scalar_loop(int time_extent, int n_samples, const LoopLinks& u,
                        Stag_shift_option shift);
};

class threelink_pseudoscalar_loop : public shifted_noise_loop {
 public:
  static const int corner = 7;
  threelink_pseudoscalar_loop(int time_extent, int n_samples, const LoopLinks& u,
                              Stag_shift_option shift);
};

class fourlink_pseudoscalar_loop : public shifted_noise_loop {
 public:
  static const int corner = 15;
  fourlink_pseudoscalar_loop(int time_extent, int n_samples, const LoopLinks& u,
                             Stag_shift_option shift);
};

class fourlink_pseudoscalar_kilcup_loop : public staggered_loops {
 public:
  static const int corner = 15;
  fourlink_pseudoscalar_kilcup_loop(int time_extent, int n_samples, const LoopLinks& u,
                                    Stag_shift_option shift);
  void compute(LoopField& q_source, LoopField& psi, int sample) override;
  void compute(LoopField& psi, int sample, ZAM::Real Mass);
  LoopTrace trace(const LoopField& psi, const LoopField& psi_s, ZAM::Real Mass);

 private:
  ZAM::LatticeInteger sign;
};

class fourlink_pseudoscalar_stoch_conn : public stoch_conn_corr {
 public:
  static const int corner = 15;
  fourlink_pseudoscalar_stoch_conn(int time_extent, int n_samples, const LoopLinks& u,
                                   Stag_shift_option shift);
  void compute(LoopField& q_source1, LoopField& q_source2, LoopField& psi1, LoopField& psi2,
               int sample) override;
  LoopTrace trace1(const LoopField& q_source1, const LoopField& psi2_s);
  LoopTrace trace2(const LoopField& q_source2, const LoopField& psi1_s);

 private:
  ZAM::LatticeInteger sign;
};

}  // namespace Veltra

#endif
