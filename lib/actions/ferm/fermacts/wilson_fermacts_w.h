// The Wilson actions: "WILSON", the even-odd preconditioned
// EvenOddPrecWilsonFermAct, and "UNPRECONDITIONED_WILSON",
// UnprecWilsonFermAct, both made from a creator Handle and a
// WilsonFermActParams (Mass or Kappa, optional AnisoParam).
//  linOp(state)  a new EvenOddPrecWilsonLinOp / UnprecWilsonLinOp on the
//      state with Mass and anisoParam.
//  hermitianLinOp(state)  a new lgherm on linOp(state) (for "WILSON" gamma5
//      times the odd-site Schur complement).
// Everything else is the kinds' (qprop: the even-odd adaptor for
// "WILSON", the plain one for "UNPRECONDITIONED_WILSON").
#ifndef VELTRA_WILSON_FERMACTS_W_H
#define VELTRA_WILSON_FERMACTS_W_H

#include "actions/ferm/fermacts/fermact_base_w.h"
#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/fermacts/wilson_fermact_params_w.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"

namespace Veltra {

class EvenOddPrecWilsonFermAct
    : public Gamma5HermitianFermAct<EvenOddPrecConstDetWilsonTypeFermAction, WilsonFermActParams> {
 public:
  using Gamma5HermitianFermAct::Gamma5HermitianFermAct;
  EvenOddPrecWilsonLinOp* linOp(StateHandle state) const override {
    return new EvenOddPrecWilsonLinOp(state, param.Mass, param.anisoParam);
  }
};

class UnprecWilsonFermAct
    : public Gamma5HermitianFermAct<UnprecWilsonTypeFermAction, WilsonFermActParams> {
 public:
  using Gamma5HermitianFermAct::Gamma5HermitianFermAct;
  UnprecWilsonLinOp* linOp(StateHandle state) const override {
    return new UnprecWilsonLinOp(state, param.Mass, param.anisoParam);
  }
};

VELTRA_FERMACT_ENV(EvenOddPrecWilsonFermActEnv)
VELTRA_FERMACT_ENV(UnprecWilsonFermActEnv)

}  // namespace Veltra

#endif
