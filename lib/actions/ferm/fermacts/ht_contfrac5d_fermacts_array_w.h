// The HT continued-fraction actions: "HT_CONTINUED_FRACTION_5D", the
// even-odd preconditioned EvenOddPrecHtContFrac5DFermActArray, and
// "UNPRECONDITIONED_HT_CONTINUED_FRACTION_5D", UnprecHTContFrac5DFermActArray:
// the overlap operator of the HT kernel (b5 + c5) gamma_5 D_W / (2 + (b5 -
// c5) D_W) through a continued fraction of a rational approximation of the
// sign function on N5 slices, from their parameter records
// (ht_contfrac5d_fermact_params_array_w.h).
//
// Made from (state creator, record): N5 from RatPolyDeg (contFracN5), with
// isLastZeroP for an even degree. getQuarkMass() Mass, size() N5.
// linOp(state)  the coefficients of contFracCoeffs (contfrac_coeffs_w.h:
//   its "Initing Linop ..." line and its refusals) for the record's
//   approximation, degree and N5, then the summary on ZARIR::cout:
//     even-odd: "EvenOddPrecHtContfrac5d: ", "  Degree=D  N5=N scale=S
//       Mass=M", "  OverMass=W  IsLastZeroP=Z";
//     unpreconditioned: "UnprecHTContfrac5d:", " Degree=D N5=N scale=S
//       Mass=M";
//   then the approximation lines of printContFracApproximation. The
//   even-odd action returns a new EvenOddPrecHtContFrac5DLinOpArray with
//   the scale apart; the unpreconditioned one multiplies every beta by the
//   scale and returns a new UnprecHTContFrac5DLinOpArray. Every call
//   computes and prints the coefficients again.
// qprop(state, invParam)  a new HtContFrac5DQprop (even-odd) or
//   OvHTCFZ5DQprop (unpreconditioned) on linOp(state), the denominator 2 +
//   (b5 - c5) D_W (D_W at mass -OverMass), Mass and the SysSolverCGParams
//   read from invParam at its path (its key is not looked at).
// quarkProp: quarkProp4 on qprop; qpropT the inherited five-dimensional
//   solvers.
// Not provided, each ending the job (code 1) with its line:
//   even-odd linOpPV "Not yet implemented PV stuff for prec_ht_contfrac",
//   hermitianLinOp "Hermitian version of this operator is not yet
//   implemented", linOp4D "linOp4D not implemented" (DeltaLs reaches it);
//   unpreconditioned linOpPV "UnprecHTCFZ::linOpPV not implemented",
//   linOp4D "linOp4D not implemented", DeltaLs "DeltaLs not implemented";
//   its hermitianLinOp is linOp(state). providesDeltaLs() is false for
//   both.
// Collective.
#ifndef VELTRA_HT_CONTFRAC5D_FERMACTS_ARRAY_W_H
#define VELTRA_HT_CONTFRAC5D_FERMACTS_ARRAY_W_H

#include "actions/ferm/fermacts/contfrac_coeffs_w.h"
#include "actions/ferm/fermacts/fermact_base_w.h"
#include "actions/ferm/fermacts/fermact_factory_array_w.h"
#include "actions/ferm/fermacts/ht_contfrac5d_fermact_params_array_w.h"
#include "actions/ferm/linop/eoprec_ht_contfrac5d_linop_array_w.h"
#include "actions/ferm/linop/unprec_ht_contfrac5d_linop_array_w.h"

namespace Veltra {

// What the two forms share: N5 from the degree, the mass, the refused
// four-dimensional operator, the coefficients and the solver's parts.
template <class Base, class Params>
class HtContFrac5DFermActArray : public FermActWithParams<Base, Params> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef typename Base::StateHandle StateHandle;
  HtContFrac5DFermActArray(Handle<CreateWilsonTypeFermState> cfs, const Params& p)
      : FermActWithParams<Base, Params>(cfs, p),
        isLastZeroP(p.RatPolyDeg % 2 == 0),
        N5(contFracN5(p.RatPolyDeg)) {}

  ZAM::Real getQuarkMass() const override { return this->param.Mass; }
  int size() const override { return N5; }
  LinearOperator<T>* linOp4D(StateHandle, const ZAM::Real&, const GroupXML_t&) const override {
    ZAM::fatal("linOp4D not implemented");
  }
  bool providesDeltaLs() const override { return false; }

 protected:
  const bool isLastZeroP;
  const int N5;
};

class EvenOddPrecHtContFrac5DFermActArray
    : public HtContFrac5DFermActArray<EvenOddPrecConstDetWilsonTypeFermAct5D,
                                      EvenOddPrecHtContFrac5DFermActParams> {
 public:
  using HtContFrac5DFermActArray::HtContFrac5DFermActArray;
  EvenOddPrecHtContFrac5DLinOpArray* linOp(StateHandle state) const override;
  DiffLinOpArray* linOpPV(StateHandle state) const override;
  LinearOperatorArray<T>* hermitianLinOp(StateHandle state) const override;
  LinearOperator<T>* DeltaLs(StateHandle state, const GroupXML_t& invParam) const override;
  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override;
};

class UnprecHTContFrac5DFermActArray
    : public HtContFrac5DFermActArray<UnprecWilsonTypeFermAct5D, UnprecHTContFrac5DFermActParams> {
 public:
  using HtContFrac5DFermActArray::HtContFrac5DFermActArray;
  UnprecHTContFrac5DLinOpArray* linOp(StateHandle state) const override;
  DiffLinOpArray* linOpPV(StateHandle state) const override;
  LinearOperatorArray<T>* hermitianLinOp(StateHandle state) const override { return linOp(state); }
  LinearOperator<T>* DeltaLs(StateHandle state, const GroupXML_t& invParam) const override;
  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override;
};

VELTRA_FERMACT5D_ENV(EvenOddPrecHtContFrac5DFermActArrayEnv)
VELTRA_FERMACT5D_ENV(UnprecHTContFrac5DFermActArrayEnv)

}  // namespace Veltra

#endif
