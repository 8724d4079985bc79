// The actions with a clover term, each made from a creator Handle and a
// CloverFermActParams (Mass or Kappa, optional u0 and AnisoParam, clovCoeff
// or clovCoeffR and clovCoeffT; reading it prints the reader's lines):
//  "CLOVER", EvenOddPrecCloverFermAct: linOp(state) a new
//      EvenOddPrecCloverLinOp (log-det kind) on the state;
//  "UNPRECONDITIONED_CLOVER", UnprecCloverFermAct: linOp(state) a new
//      UnprecCloverLinOp;
//  "SLIC", EvenOddPrecSLICFermAct: linOp(state) a new EvenOddPrecSLICLinOp,
//      the clover term on the state's smeared links and the hopping term on
//      its thin links. The action takes any state creator; a state that is
//      not a SLIC fermion state ends the job at the operator's set-up
//      ("Dynamic cast failed in Handle::cast()").
// Each operator keeps its own copy of the record. The clover term's own
// failures (an even-even block that is not positive definite) end the job
// from the operator's set-up.
//  hermitianLinOp(state)  a new lgherm on linOp(state): gamma5 times the
//      operator, taken with PLUS whatever sign it is given.
// Everything else is the kinds' (qprop: the even-odd adaptor for "CLOVER"
// and "SLIC", the plain one for "UNPRECONDITIONED_CLOVER").
#ifndef VELTRA_CLOVER_FERMACTS_W_H
#define VELTRA_CLOVER_FERMACTS_W_H

#include "actions/ferm/fermacts/clover_fermact_params_w.h"
#include "actions/ferm/fermacts/fermact_base_w.h"
#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/linop/eoprec_clover_linop_w.h"
#include "actions/ferm/linop/eoprec_slic_linop_w.h"
#include "actions/ferm/linop/unprec_clover_linop_w.h"

namespace Veltra {

// An action whose operator is Op(state, the action's record).
template <class Base, class Op>
class CloverTypeFermAct : public Gamma5HermitianFermAct<Base, CloverFermActParams> {
 public:
  using Gamma5HermitianFermAct<Base, CloverFermActParams>::Gamma5HermitianFermAct;
  Op* linOp(typename Base::StateHandle state) const override { return new Op(state, this->param); }
};

class EvenOddPrecCloverFermAct
    : public CloverTypeFermAct<EvenOddPrecLogDetWilsonTypeFermAction, EvenOddPrecCloverLinOp> {
 public:
  using CloverTypeFermAct::CloverTypeFermAct;
};

class UnprecCloverFermAct
    : public CloverTypeFermAct<UnprecWilsonTypeFermAction, UnprecCloverLinOp> {
 public:
  using CloverTypeFermAct::CloverTypeFermAct;
};

class EvenOddPrecSLICFermAct
    : public CloverTypeFermAct<EvenOddPrecLogDetWilsonTypeFermAction, EvenOddPrecSLICLinOp> {
 public:
  using CloverTypeFermAct::CloverTypeFermAct;
};

VELTRA_FERMACT_ENV(EvenOddPrecCloverFermActEnv)
VELTRA_FERMACT_ENV(UnprecCloverFermActEnv)
VELTRA_FERMACT_ENV(EvenOddPrecSLICFermActEnv)

}  // namespace Veltra

#endif
