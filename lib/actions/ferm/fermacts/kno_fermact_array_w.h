// The KNO action "KNO", EvenOddPrecKNOFermActArray: an even-odd NEF action
// whose coefficients vary from slice to slice, b5[s] = (coefs[s] + a5)/2
// and c5[s] = (coefs[s] - a5)/2, from its parameter record
// (EvenOddPrecKNOFermActArrayParams, nef_fermact_params_array_w.h), on the
// frame of the NEF-type actions (nef_fermacts_array_w.h: Mass, N5 and the
// NEF propagator driver).
//
//  initCoeffs(b5, c5)  fills the two arrays (N5 entries each) and prints
//      "Initing General NEF Linop: N5=N", "                           a5=A",
//      for every slice "                           coef(S) = C", then for
//      every slice " b5[S] =B c5[S] =C".
//  precLinOp(state, m_q)    a new EvenOddPrecGenNEFDWLinOpArray(state,
//      OverMass, m_q, b5, c5, N5) on the coefficients of initCoeffs.
//  unprecLinOp(state, m_q)  a new UnprecNEFDWLinOpArray(state, OverMass,
//      b5, c5, m_q, N5) on them.
// Every operator request computes and prints the coefficients again.
// Collective.
#ifndef VELTRA_KNO_FERMACT_ARRAY_W_H
#define VELTRA_KNO_FERMACT_ARRAY_W_H

#include "actions/ferm/fermacts/nef_fermacts_array_w.h"
#include "actions/ferm/linop/eoprec_gennef_linop_array_w.h"

namespace Veltra {

class EvenOddPrecKNOFermActArray
    : public NEFTypeFermActArray<EvenOddPrecDWFermActBaseArray, EvenOddPrecKNOFermActArrayParams> {
 public:
  using NEFTypeFermActArray::NEFTypeFermActArray;

  void initCoeffs(ZAM::multi1d<ZAM::Real>& b5, ZAM::multi1d<ZAM::Real>& c5) const;

  UnprecNEFDWLinOpArray* unprecLinOp(StateHandle state, const ZAM::Real& m_q) const override;
  EvenOddPrecGenNEFDWLinOpArray* precLinOp(StateHandle state,
                                           const ZAM::Real& m_q) const override;
};

VELTRA_FERMACT5D_ENV(EvenOddPrecKNOFermActArrayEnv)

}  // namespace Veltra

#endif
