// What the derivative meson sequential sources share: their two parameter
// records, the count check of their forward propagators, and the
// gauge-covariant left derivatives of a propagator that their sink
// operators are made of.
//
// Records (declared; read and written in the order listed, every element
// required, a missing one is the reader's text, which passes to the caller):
//  ParamsDir  version (1; another prints "ParamsDir: parameter version N
//      unsupported." and ends the job, code 1), deriv_dir (a direction
//      0..3, else the job ends naming it, code 1; each kind narrows it
//      further through its tensor), deriv_length, j_decay, t_sink,
//      sink_mom (exactly 3 entries, else the job ends naming its size).
//  Params     the same without deriv_dir; its version refusal begins
//      "Params: parameter version ".
//  Defaults: deriv_dir -1, deriv_length 0, sink_mom three zeros, t_sink
//  and j_decay -1.
// check1Args(name, props)  returns when props holds exactly one propagator,
//  else "check1Args: expect only 1 prop" ends the job (code 1). name, the
//  caller's class, is not printed.
//
// The derivatives, on the gauge field u (Nd link fields), each link
// multiplying the row colour index of every spin component of the
// propagator given; e the unit step along the direction, shifts periodic,
// so that a length beyond the extent wraps around. All return new fields
// and are collective. On a forward propagator q the row colour is its sink
// colour, where the sink operator acts; the kinds, which work on adj(q),
// take them on q's sink colour, that is on the column colour of adj(q)
// (deriv_meson_seqsrc_w.h).
//  displacement(u, chi, l, dir)  chi(x) carried l link steps: for l > 0
//      U(x) U(x+e) ... U(x+(l-1)e) chi(x+le), for l < 0 adj(U(x-e)) ...
//      adj(U(x+le)) chi(x+le), chi itself for l = 0.
//  leftNabla(F, u, mu, l)  displacement(u, F, -l, mu) - displacement(u, F,
//      l, mu), with no factor 1/2 and no division by l: N_mu F.
//  leftB(F, u, mu, l)  sum over i, then j, of eps(mu, i, j) N_j(N_i F).
//  leftD(F, u, mu, l)  the same with the symmetric tensor s(mu, i, j).
//  A direction outside 0..3 given to displacement or leftNabla prints
//  "displacement: invalid direction: dir=N" and ends the job (code 1); a mu
//  outside 0..2 given to leftB or leftD ends it with the bounds message of
//  the tensor, before any derivative is taken.
// applyLeftDerivative<Row>(p, F, u)  F replaced by the derivative sum that
//  the derivative displacement Row computes (its shape, tensor and gamma
//  prefix; deriv_quark_displacement.h) with the record's deriv_dir and
//  deriv_length, made of the left derivatives above. The right differences
//  of Row taken with the opposite length are these left ones term by term,
//  so one piece of code serves both. The Row's record must match p's
//  (ParamsDir with ParamsDir, Params with Params).
#ifndef VELTRA_DERIV_MESON_SEQSRC_BASE_W_H
#define VELTRA_DERIV_MESON_SEQSRC_BASE_W_H

#include "core/param_record.h"
#include "meas/smear/deriv_quark_displacement.h"
#include "meas/smear/displacement.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {
namespace DerivMesonSeqSourceEnv {

struct ParamsDir {
  ParamsDir();

  int deriv_dir = -1;
  int deriv_length = 0;
  ZAM::multi1d<int> sink_mom;
  int t_sink = -1;
  int j_decay = -1;
  static const RecordLayout<ParamsDir>& layout();
};
VELTRA_RECORD_IO(ParamsDir)

struct Params {
  Params();

  int deriv_length = 0;
  ZAM::multi1d<int> sink_mom;
  int t_sink = -1;
  int j_decay = -1;
  static const RecordLayout<Params>& layout();
};
VELTRA_RECORD_IO(Params)

void check1Args(const char* name, const ZAM::multi1d<ZAM::LatticePropagator>& props);

ZAM::LatticePropagator displacement(const GaugeLinks& u, const ZAM::LatticePropagator& chi,
                                    int length, int dir);
ZAM::LatticePropagator leftNabla(const ZAM::LatticePropagator& F, const GaugeLinks& u, int mu,
                                 int length);
ZAM::LatticePropagator leftB(const ZAM::LatticePropagator& F, const GaugeLinks& u, int mu,
                             int length);
ZAM::LatticePropagator leftD(const ZAM::LatticePropagator& F, const GaugeLinks& u, int mu,
                             int length);

// The record of a derivative displacement with the same direction and
// length.
DerivQuarkDisplacementEnv::ParamsDir rowParams(const ParamsDir& p);
DerivQuarkDisplacementEnv::Params rowParams(const Params& p);

template <template <class> class Row, class Record>
void applyLeftDerivative(const Record& p, ZAM::LatticePropagator& F, const GaugeLinks& u) {
  // MINUS takes the row's differences with length -deriv_length.
  const Row<ZAM::LatticePropagator> row(rowParams(p));
  row(F, u, MINUS);
}

}  // namespace DerivMesonSeqSourceEnv
}  // namespace Veltra

#endif
