// The ovext actions, the five-dimensional extension of the overlap partial
// fraction: "OVEXT", the even-odd preconditioned
// EvenOddPrecOvExtFermActArray, and "UNPRECONDITIONED_OVEXT",
// UnprecOvExtFermActArray, each made from a creator Handle and its
// parameter record (ovext_fermact_params_array_w.h).
//
// Construction (when the action is read): the tuning strategy of the
//   TuningStrategy group from its factory (ovext_tuning_strategy_w.h; an
//   unknown Name is the factory's listing and text), then the
//   coefficients of the approximation, kept for the action's life:
//   ZOLOTAREV: Zolotarev's approximation of degree RatPolyDeg on
//     [eps, 1], eps = ApproxMin/ApproxMax (in single precision), rescaled
//     by scale = 1/ApproxMax; TANH_UNSCALED: Higham's tanh form, eps =
//     ApproxMin = 0, scale 1. Npoles = RatPolyDeg/2 poles, coeffP = the
//     coefficient of the term linear in x times scale, and, in the
//     reverse of the record's order, resP = the residues / scale and rootQ
//     = -(the roots / scale^2), so that R(x) = x (coeffP + sum_p resP_p /
//     (x^2 + rootQ_p)) approximates sgn(x) for ApproxMin <= |x| <=
//     ApproxMax. The weights beta of the strategy are taken once here too,
//     and refused (ZAM::fatal, code 1) when a product under the square
//     roots of the couplings is negative or not finite: "ACTION:
//     TuningStrategy NAME gives beta[P] = B, and rootQ[P] beta[P] = X,
//     resP[P] beta[P] = Y must be finite and not negative". An
//     approximation that cannot be made: "Failed to get Zolo Coeffs".
// init(Npoles, coeffP, resP, rootQ)  the kept coefficients, printing their
//   report on ZARIR::cout: "Initing Linop with Zolotarev Coefficients" (or
//   "Initing Linop with Unscaled Higham Rep tanh Coefficients"), "Maxerr
//   E", "PartFracApprox n=N scale=S Mass=M", "Approximation on [-1,-eps] U
//   [eps,1] with eps = E", "Maximum error |R(x) - sqn(x)| <= E",
//   "Coefficients from Zolotarev" and "Approximation type 0 with R(0) = 0"
//   (or "Coefficients from Unscaled Higham Tanh representation"), "Number
//   of poles= P", "Overall Factor=  C", "Numerator coefficients:", "
//   resP[i]= R" per pole, "Denominator roots: ", "  rootQ[i]= Q" per pole.
// linOp(state)  init, the strategy on the coefficients (printing what it
//   prints), and a new EvenOddPrecOvExtLinOpArray or UnprecOvExtLinOpArray
//   (state, Npoles, coeffP, resP, rootQ, beta, OverMass, Mass, b5, c5).
// qprop(state, invParam)  the four-dimensional solver (ovext_qprop_w.h):
//   PrecOvExt5DQprop or OvExt5DQprop on linOp(state), D_den over the
//   Wilson operator at mass -OverMass, Mass and the SysSolverCGParams read
//   from invParam (its reader's errors pass to the caller).
// getQuarkMass() Mass; size() getN5FromRatPolyDeg(RatPolyDeg): n for odd n,
//   n + 1 for even n (2 Npoles + 1).
// Not provided, each ending the job (ZAM::fatal, code 1): linOpPV
//   ("Ovext::linOpPV not implemented", also reached through the
//   Pauli-Villars solver builders), hermitianLinOp
//   ("EvenOddPrecOvExtFermActArray::gamma5HermLinOp not implemented" or
//   "UnprecOvExtFermActArray::gamma5HermLinOp not implemented"), linOp4D
//   and DeltaLs ("linOp4D not implemented"); providesDeltaLs() is false.
// Collective: every node builds the same objects and coefficients.
#ifndef VELTRA_OVEXT_FERMACTS_ARRAY_W_H
#define VELTRA_OVEXT_FERMACTS_ARRAY_W_H

#include <string>

#include "actions/ferm/fermacts/contfrac_coeffs_w.h"
#include "actions/ferm/fermacts/fermact_base_w.h"
#include "actions/ferm/fermacts/fermact_factory_array_w.h"
#include "actions/ferm/fermacts/ovext_fermact_params_array_w.h"
#include "actions/ferm/fermacts/ovext_tuning_strategy_w.h"
#include "actions/ferm/linop/eoprec_ovext_linop_array_w.h"
#include "actions/ferm/linop/unprec_ovext_linop_array_w.h"

namespace Veltra {

// The coefficients of an ovext action's approximation.
struct OvExtCoefficients {
  int Npoles = 0;
  ZAM::Real coeffP = ZAM::Real(0.0);
  ZAM::multi1d<ZAM::Real> resP, rootQ;
  double eps = 0, scale = 1, maxerr = 0;
};

// The coefficients of p (nothing printed); who names the action in the
// refusals, beta those of strategy.
OvExtCoefficients ovextCoefficients(const std::string& who, const OvExtFermActArrayParams& p,
                                    const AbsOvExtTuningStrategy& strategy);
// The report that init prints.
void printOvExtCoefficients(const OvExtFermActArrayParams& p, const OvExtCoefficients& c);
// The strategy of p's TuningStrategy group.
AbsOvExtTuningStrategy* ovextTuningStrategy(const OvExtFermActArrayParams& p);

template <class Base, class Params>
class OvExtFermActArray : public FermActWithParams<Base, Params> {
 public:
  typedef typename Base::T T;
  typedef typename Base::StateHandle StateHandle;

  OvExtFermActArray(const std::string& who, Handle<CreateWilsonTypeFermState> cfs,
                    const Params& p)
      : FermActWithParams<Base, Params>(cfs, p),
        strategy(ovextTuningStrategy(p)),
        coeffs(ovextCoefficients(who, p, *strategy)) {}

  static int getN5FromRatPolyDeg(const int& n) { return contFracN5(n); }
  ZAM::Real getQuarkMass() const override { return this->param.Mass; }
  int size() const override { return getN5FromRatPolyDeg(this->param.RatPolyDeg); }

  void init(int& Npoles, ZAM::Real& coeffP, ZAM::multi1d<ZAM::Real>& resP,
            ZAM::multi1d<ZAM::Real>& rootQ) const {
    printOvExtCoefficients(this->param, coeffs);
    Npoles = coeffs.Npoles;
    coeffP = coeffs.coeffP;
    resP = coeffs.resP;
    rootQ = coeffs.rootQ;
  }

  DiffLinOpArray* linOpPV(StateHandle) const override {
    ZAM::fatal("Ovext::linOpPV not implemented");
  }
  LinearOperator<T>* linOp4D(StateHandle, const ZAM::Real&, const GroupXML_t&) const override {
    ZAM::fatal("linOp4D not implemented");
  }
  LinearOperator<T>* DeltaLs(StateHandle state, const GroupXML_t& invParam) const override {
    return linOp4D(state, ZAM::Real(0.0), invParam);
  }
  bool providesDeltaLs() const override { return false; }

 protected:
  // The operator Op of the coefficients for the state, after init and the
  // strategy (with their reports).
  template <class Op>
  Op* makeOp(StateHandle state) const {
    int Npoles = 0;
    ZAM::Real coeffP;
    ZAM::multi1d<ZAM::Real> resP, rootQ;
    init(Npoles, coeffP, resP, rootQ);
    ZAM::multi1d<ZAM::Real> beta(Npoles);
    (*strategy)(beta, coeffP, resP, rootQ, this->param.Mass);
    const Params& p = this->param;
    return new Op(state, Npoles, coeffP, resP, rootQ, beta, p.OverMass, p.Mass, p.b5, p.c5);
  }
 private:
  Handle<const AbsOvExtTuningStrategy> strategy;
  OvExtCoefficients coeffs;
};

class EvenOddPrecOvExtFermActArray
    : public OvExtFermActArray<EvenOddPrecConstDetWilsonTypeFermAct5D,
                               EvenOddPrecOvExtFermActArrayParams> {
 public:
  EvenOddPrecOvExtFermActArray(Handle<CreateWilsonTypeFermState> cfs,
                               const EvenOddPrecOvExtFermActArrayParams& p)
      : OvExtFermActArray("EvenOddPrecOvExtFermActArray", cfs, p) {}
  EvenOddPrecOvExtLinOpArray* linOp(StateHandle state) const override {
    return makeOp<EvenOddPrecOvExtLinOpArray>(state);
  }
  LinearOperatorArray<T>* hermitianLinOp(StateHandle) const override {
    ZAM::fatal("EvenOddPrecOvExtFermActArray::gamma5HermLinOp not implemented");
  }
  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override;
};

class UnprecOvExtFermActArray
    : public OvExtFermActArray<UnprecWilsonTypeFermAct5D, UnprecOvExtFermActArrayParams> {
 public:
  UnprecOvExtFermActArray(Handle<CreateWilsonTypeFermState> cfs,
                          const UnprecOvExtFermActArrayParams& p)
      : OvExtFermActArray("UnprecOvExtFermActArray", cfs, p) {}
  UnprecOvExtLinOpArray* linOp(StateHandle state) const override {
    return makeOp<UnprecOvExtLinOpArray>(state);
  }
  LinearOperatorArray<T>* hermitianLinOp(StateHandle) const override {
    ZAM::fatal("UnprecOvExtFermActArray::gamma5HermLinOp not implemented");
  }
  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override;
};

VELTRA_FERMACT5D_ENV(EvenOddPrecOvExtFermActArrayEnv)
VELTRA_FERMACT5D_ENV(UnprecOvExtFermActArrayEnv)

}  // namespace Veltra

#endif
