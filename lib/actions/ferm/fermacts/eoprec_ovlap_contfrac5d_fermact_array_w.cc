// The even-odd continued-fraction overlap action (see
// eoprec_ovlap_contfrac5d_fermact_array_w.h).
#include "actions/ferm/fermacts/eoprec_ovlap_contfrac5d_fermact_array_w.h"

#include <sstream>

#include "actions/ferm/fermacts/contfrac_coeffs_w.h"
#include "actions/ferm/fermacts/dwf_fermact_params_array_w.h"
#include "actions/ferm/fermacts/sign_approx_record.h"
#include "actions/ferm/qprop/contfrac5d_qprop_w.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

// Turns a checked parameter record into a five-dimensional continued-fraction overlap operator and
// the solver on top of it. The layout governs reading and checking of the record; the constructor
// then fixes the length of the fifth dimension from the degree. Each operator request goes through
// withCoefficients, which calls init for fresh coefficients and hands them to the operator, and
// qprop builds on linOp in turn.
const RecordLayout<EvenOddPrecOvlapContFrac5DFermActParams>&
EvenOddPrecOvlapContFrac5DFermActParams::layout() {
  using P = EvenOddPrecOvlapContFrac5DFermActParams;
  static const char* const record = "EvenOddPrecOvlapContFrac5DFermActParams";
  // The layout is built on the first call and shared afterwards. The order of the members is the
  // order of reading, and each check applies to the member before it, so moving an entry must take
  // its checks along.
  static const RecordLayout<P> l =
      RecordLayout<P>(record)
          .guardWhole(endOnText("Caught Exception reading prec ContFrac Fermact params: "))
          .member("Mass", &P::Mass)
          .check(domainWallQuarkMass())
          .member("RatPolyDeg", &P::RatPolyDeg)
          .check(checks::atLeast(2))
          .check(fifthDimensionFits(contFracN5))
          .member("OverMass", &P::OverMass)
          .check(domainWallMass())
          .step(approximationEntry<P>())
          .finally(approximationChecks<P>(record));
  return l;
}

// Both derived values depend on the parity of the degree and must stay in step: degree 5 gives N5
// = 5 with isLastZeroP false, degree 6 gives N5 = 7 with isLastZeroP true.
EvenOddPrecOvlapContFrac5DFermActArray::EvenOddPrecOvlapContFrac5DFermActArray(
    Handle<CreateWilsonTypeFermState> cfs_, const EvenOddPrecOvlapContFrac5DFermActParams& p)
    : FermActWithParams(cfs_, p),
      N5(contFracN5(p.RatPolyDeg)),
      isLastZeroP(p.RatPolyDeg % 2 == 0) {}

void EvenOddPrecOvlapContFrac5DFermActArray::init(ZAM::Real& scale_fac,
                                                  ZAM::multi1d<ZAM::Real>& alpha,
                                                  ZAM::multi1d<ZAM::Real>& beta) const {
  // N5 goes in beside the degree so that the coefficients match the slices the operator will have.
  // The approximation bounds are passed as doubles.
  const ContFracCoeffs c =
      contFracCoeffs(param.approximation_type, toDouble(param.ApproxMin),
                     toDouble(param.ApproxMax), param.RatPolyDeg, N5);
  scale_fac = c.scale_fac;
  alpha = c.alpha;
  beta = c.beta;
  ZARIR::cout << "EvenOddPrecOvlapContfrac5d: " << std::endl
              << "  Degree=" << param.RatPolyDeg << "  N5=" << N5 << " scale=" << scale_fac
              << "  Mass=" << param.Mass << std::endl
              << "  OverMass=" << param.OverMass << "  IsLastZeroP=" << isLastZeroP
              << std::endl;
  printContFracApproximation(c, param.approximation_type);
}

// Op can be any operator class with this constructor signature, which keeps the action's operator
// and its Pauli-Villars partner on identical coefficients. init must run first, since it fills the
// three locals the constructor takes. The caller owns the result.
template <class Op>
Op* EvenOddPrecOvlapContFrac5DFermActArray::withCoefficients(StateHandle state) const {
  ZAM::Real scale_fac;
  ZAM::multi1d<ZAM::Real> alpha, beta;
  init(scale_fac, alpha, beta);
  return new Op(state, param.Mass, param.OverMass, N5, scale_fac, alpha, beta, isLastZeroP);
}

ZAMEvenOddPrecOvlapContFrac5DLinOpArray* EvenOddPrecOvlapContFrac5DFermActArray::linOp(
    StateHandle state) const {
  return withCoefficients<ZAMEvenOddPrecOvlapContFrac5DLinOpArray>(state);
}

EvenOddPrecOvlapContFrac5DPVLinOpArray* EvenOddPrecOvlapContFrac5DFermActArray::linOpPV(
    StateHandle state) const {
  return withCoefficients<EvenOddPrecOvlapContFrac5DPVLinOpArray>(state);
}

SystemSolver<ZAM::LatticeFermion>* EvenOddPrecOvlapContFrac5DFermActArray::qprop(
    StateHandle state, const GroupXML_t& invParam) const {
  std::istringstream is(invParam.xml);
  ZAM::XMLReader paramtop(is);
  // The parameters are read before linOp is called, so a read error surfaces before any
  // coefficients are computed or reported.
  const SysSolverCGParams cg(paramtop, invParam.path);
  return new ContFrac5DQprop(Handle<const ContFrac5DQprop::Op>(linOp(state)), param.Mass, cg);
}

LinearOperator<ZAM::LatticeFermion>* EvenOddPrecOvlapContFrac5DFermActArray::linOp4D(
    StateHandle, const ZAM::Real&, const GroupXML_t&) const {
  // The job ends here for every state, mass and solver group, so no value is returned.
  ZAM::fatal("linOp4D not implemented");
}

LinearOperator<ZAM::LatticeFermion>* EvenOddPrecOvlapContFrac5DFermActArray::DeltaLs(
    StateHandle state, const GroupXML_t& invParam) const {
  // This reaches the fatal call in linOp4D and so ends the job with that message; callers can ask
  // providesDeltaLs() beforehand, which is false for this action.
  return linOp4D(state, ZAM::Real(0.0), invParam);
}

namespace EvenOddPrecOvlapContFrac5DFermActArrayEnv {
VELTRA_FERMACT5D_REGISTRATION("OVERLAP_CONTINUED_FRACTION_5D",
                              EvenOddPrecOvlapContFrac5DFermActArray,
                              EvenOddPrecOvlapContFrac5DFermActParams)
}

}  // namespace Veltra
