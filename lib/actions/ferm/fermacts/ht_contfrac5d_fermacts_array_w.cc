// The HT continued-fraction actions (see ht_contfrac5d_fermacts_array_w.h).
#include "actions/ferm/fermacts/ht_contfrac5d_fermacts_array_w.h"

#include <sstream>

#include "actions/ferm/fermacts/contfrac_coeffs_w.h"
#include "actions/ferm/linop/ldeltals_w.h"
#include "actions/ferm/linop/unprec_dwftransf_linop_w.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "actions/ferm/qprop/ht_contfrac5d_qprop_w.h"

namespace Veltra {

namespace {

// The coefficients of p for N5 slices.

ContFracCoeffs coefficients(const HtContFrac5DFermActParams& p, int N5) {
  // The action passes the N5 it fixed at construction from the same RatPolyDeg, so degree and
  // slice count agree as long as both come from one record.
  return contFracCoeffs(p.approximation_type, toDouble(p.ApproxMin), toDouble(p.ApproxMax),
                        p.RatPolyDeg, N5);
}

// 2 + (b5 - c5) D_W for the state.
Handle<const LinearOperator<ZAM::LatticeFermion>> denominator(
    const HtContFrac5DFermActParams& p, Handle<WilsonTypeFermState> state) {
  // The mass handed over is minus OverMass: an OverMass of 1.8 gives the Wilson operator at mass
  // -1.8.
  Handle<const LinearOperator<ZAM::LatticeFermion>> W(new UnprecWilsonLinOp(state, -p.OverMass));
  // With b5 = 1 and c5 = 0 the factor is 1 and the result is 2 + D_W; with b5 equal to c5 the
  // factor is 0 and the D_W term drops out.
  return Handle<const LinearOperator<ZAM::LatticeFermion>>(
      new UnprecDWFTransfDenLinOp(W, p.b5 - p.c5));
}

// The CG parameters of the solver group.
SysSolverCGParams cgParams(const GroupXML_t& invParam) {
  // The group is kept as XML text, so it is parsed again here; the stream and the reader live only
  // for this call, and the parameters leave by value.
  std::istringstream is(invParam.xml);
  ZAM::XMLReader paramtop(is);
  return SysSolverCGParams(paramtop, invParam.path);
}

}  // namespace

// Computes the coefficients for this request and passes scale_fac to the operator as its own
// argument, with beta left unscaled. The result is a new object that the caller must own, as qprop
// does by putting it in a Handle.
EvenOddPrecHtContFrac5DLinOpArray* EvenOddPrecHtContFrac5DFermActArray::linOp(
    StateHandle state) const {
  const ContFracCoeffs c = coefficients(param, N5);
  ZARIR::cout << "EvenOddPrecHtContfrac5d: " << std::endl
              << "  Degree=" << param.RatPolyDeg << "  N5=" << N5 << " scale=" << c.scale_fac
              << "  Mass=" << param.Mass << std::endl
              << "  OverMass=" << param.OverMass << "  IsLastZeroP=" << isLastZeroP << std::endl;
  printContFracApproximation(c, param.approximation_type);
  return new EvenOddPrecHtContFrac5DLinOpArray(state, param.Mass, param.OverMass, N5, c.scale_fac,
                                               c.alpha, c.beta, param.b5, param.c5,
                                               isLastZeroP);
}

DiffLinOpArray* EvenOddPrecHtContFrac5DFermActArray::linOpPV(StateHandle) const {
  ZAM::fatal("Not yet implemented PV stuff for prec_ht_contfrac");
}

LinearOperatorArray<ZAM::LatticeFermion>* EvenOddPrecHtContFrac5DFermActArray::hermitianLinOp(
    StateHandle) const {
  ZAM::fatal("Hermitian version of this operator is not yet implemented");
}

LinearOperator<ZAM::LatticeFermion>* EvenOddPrecHtContFrac5DFermActArray::DeltaLs(
    StateHandle state, const GroupXML_t& invParam) const {
  return new lDeltaLs(
      Handle<const LinearOperator<T>>(linOp4D(state, ZAM::Real(0.0), invParam)));
}

// Builds the denominator of the kernel, the CG parameters and the five-dimensional operator, and
// gives all three to the propagator solver together with the quark mass.
SystemSolver<ZAM::LatticeFermion>* EvenOddPrecHtContFrac5DFermActArray::qprop(
    StateHandle state, const GroupXML_t& invParam) const {
  Handle<const LinearOperator<T>> denom = denominator(param, state);
  // Parsed before linOp is called, so a bad solver group fails before the coefficients are
  // computed and printed.
  const SysSolverCGParams cg = cgParams(invParam);
  Handle<const EvenOddPrecLinOpArray> A(linOp(state));
  return new HtContFrac5DQprop(A, denom, getQuarkMass(), cg);
}

// Unlike the even-odd form, folds the scale into beta, because this operator's constructor has no
// argument for it. With a scale of 0.5, a beta of 2 is passed on as 1. The coefficients are a
// local copy, so repeated calls do not scale twice.
UnprecHTContFrac5DLinOpArray* UnprecHTContFrac5DFermActArray::linOp(StateHandle state) const {
  ContFracCoeffs c = coefficients(param, N5);
  // The operator takes the scale inside the weights.
  for (int s = 0; s < N5; ++s) c.beta[s] = c.beta[s] * c.scale_fac;
  // The loop changed beta but not scale_fac, so the summary still shows the scale that was
  // applied.
  ZARIR::cout << "UnprecHTContfrac5d:" << std::endl
              << " Degree=" << param.RatPolyDeg << " N5=" << N5 << " scale=" << c.scale_fac
              << " Mass=" << param.Mass << std::endl;
  printContFracApproximation(c, param.approximation_type);
  // OverMass comes before Mass here, the reverse of the even-odd constructor. Both are ZAM::Real,
  // so a swap would compile unnoticed.
  return new UnprecHTContFrac5DLinOpArray(state, param.OverMass, param.Mass, N5, c.alpha, c.beta,
                                          param.b5, param.c5, isLastZeroP);
}

DiffLinOpArray* UnprecHTContFrac5DFermActArray::linOpPV(StateHandle) const {
  ZAM::fatal("UnprecHTCFZ::linOpPV not implemented");
}

LinearOperator<ZAM::LatticeFermion>* UnprecHTContFrac5DFermActArray::DeltaLs(
    StateHandle, const GroupXML_t&) const {
  ZAM::fatal("DeltaLs not implemented");
}

// Follows the same steps as the even-odd qprop, but holds the operator through the general
// LinearOperatorArray interface and hands it to OvHTCFZ5DQprop.
SystemSolver<ZAM::LatticeFermion>* UnprecHTContFrac5DFermActArray::qprop(
    StateHandle state, const GroupXML_t& invParam) const {
  Handle<const LinearOperator<T>> denom = denominator(param, state);
  const SysSolverCGParams cg = cgParams(invParam);
  Handle<const LinearOperatorArray<T>> A(linOp(state));
  return new OvHTCFZ5DQprop(A, denom, getQuarkMass(), cg);
}

namespace EvenOddPrecHtContFrac5DFermActArrayEnv {
VELTRA_FERMACT5D_REGISTRATION("HT_CONTINUED_FRACTION_5D", EvenOddPrecHtContFrac5DFermActArray,
                              EvenOddPrecHtContFrac5DFermActParams)
}

namespace UnprecHTContFrac5DFermActArrayEnv {
VELTRA_FERMACT5D_REGISTRATION("UNPRECONDITIONED_HT_CONTINUED_FRACTION_5D",
                              UnprecHTContFrac5DFermActArray, UnprecHTContFrac5DFermActParams)
}

}  // namespace Veltra
