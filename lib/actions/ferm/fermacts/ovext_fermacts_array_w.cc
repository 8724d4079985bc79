// The ovext actions (see ovext_fermacts_array_w.h).
#include "actions/ferm/fermacts/ovext_fermacts_array_w.h"

#include <sstream>

#include "actions/ferm/fermacts/zolotarev.h"
#include "actions/ferm/linop/unprec_dwftransf_linop_w.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "actions/ferm/qprop/ovext_qprop_w.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {

typedef ZAM::LatticeFermion T;
typedef FermionAction<T, LinkFields, LinkFields>::StateHandle StateHandle;

// The weights of the strategy on c, refused where a coupling's square root
// would not be real.
void checkWeights(const std::string& who, const OvExtFermActArrayParams& p,
                  const OvExtCoefficients& c, const AbsOvExtTuningStrategy& strategy) {
  ZAM::multi1d<ZAM::Real> beta(c.Npoles);
  // The strategy fills one weight per pole from the finished coefficients and the quark mass, so
  // this can run only once coeffP, resP and rootQ are set.
  strategy.tune(beta, c.coeffP, c.resP, c.rootQ, p.Mass);
  for (int k = 0; k < c.Npoles; ++k) {
    const double b = toDouble(beta[k]), s = toDouble(c.rootQ[k]) * b, r = toDouble(c.resP[k]) * b;
    // s - s is 0 for a finite number and NaN for an infinite one, so infinities fail. NaN fails
    // every comparison, and the negated form turns that into a refusal; separate tests for s < 0
    // or r < 0 would let it through.
    if (!(s >= 0 && r >= 0 && s - s == 0 && r - r == 0))
      ZAM::fatal(who, ": TuningStrategy ", p.tuningStrategy.id, " gives beta[", k, "] = ", b,
                 ", and rootQ[", k, "] beta[", k, "] = ", s, ", resP[", k, "] beta[", k,
                 "] = ", r, " must be finite and not negative");
  }
}

// D_den = 2 + (b5 - c5) D_W over the Wilson operator at mass -OverMass.
LinearOperator<T>* denominator(StateHandle state, const OvExtFermActArrayParams& p) {
  // The height enters the Wilson operator with its sign turned: OverMass 1.5 gives a Wilson mass
  // of -1.5.
  Handle<const LinearOperator<T>> Dw(new UnprecWilsonLinOp(state, ZAM::Real(-p.OverMass)));
  return new UnprecDWFTransfDenLinOp(Dw, ZAM::Real(p.b5 - p.c5));
}

SysSolverCGParams cgParams(const GroupXML_t& invParam) {
  std::istringstream is(invParam.xml);
  ZAM::XMLReader paramtop(is);
  return SysSolverCGParams(paramtop, invParam.path);
}

}  // namespace

// The caller owns the new strategy. The reader lives only during this call, so a strategy must
// take what it needs in its constructor.
AbsOvExtTuningStrategy* ovextTuningStrategy(const OvExtFermActArrayParams& p) {
  std::istringstream is(p.tuningStrategy.xml);
  ZAM::XMLReader top(is);
  return TheOvExtTuningStrategyFactory::Instance().createObject(p.tuningStrategy.id, top,
                                                                p.tuningStrategy.path);
}

// Gets the rational approximation to the sign function from the coefficient library, rescales it
// from the unit interval to the operator's own range, and copies it into c. The library's data is
// freed here, and the weights are tested before c is handed out.
OvExtCoefficients ovextCoefficients(const std::string& who, const OvExtFermActArrayParams& p,
                                    const AbsOvExtTuningStrategy& strategy) {
  OvExtCoefficients c;
  zolotarev_data* rdata = nullptr;
  switch (p.approximation_type) {
    case COEFF_TYPE_ZOLOTAREV:
      // Dividing by ApproxMax maps the range onto [eps, 1]: ApproxMin 0.5 and ApproxMax 2 give
      // scale 0.5 and eps 0.25.
      c.scale = 1 / toDouble(p.ApproxMax);
      c.eps = toDouble(p.ApproxMin) / toDouble(p.ApproxMax);
      // The library takes eps in single precision, while c.eps keeps the double. The last
      // argument, 0, is the type with R(0) = 0 that printOvExtCoefficients() reports.
      rdata = zolotarev(static_cast<float>(c.eps), p.RatPolyDeg, 0);
      break;
    case COEFF_TYPE_TANH_UNSCALED:
      c.scale = 1;
      // The record reads ApproxMin only with ZOLOTAREV and otherwise leaves it 0, so a record read
      // from XML gives eps = 0 here.
      c.eps = toDouble(p.ApproxMin);
      rdata = higham(static_cast<float>(c.eps), p.RatPolyDeg);
      break;
    default:
      ZAM::fatal("Unknown coefficient type: ", int(p.approximation_type));
  }
  if (rdata == nullptr) ZAM::fatal("Failed to get Zolo Coeffs");
  c.maxerr = rdata->max_error;
  c.Npoles = rdata->n_den_roots;
  const int N5 = contFracN5(p.RatPolyDeg);
  // The fifth dimension holds two slices per pole and one more, so 3 poles need N5 = 7. A mismatch
  // would leave the couplings and the slices out of step.
  if (2 * c.Npoles + 1 != N5) {
    zolotarev_free(rdata);
    ZAM::fatal("Oops. 2Npoles+1 = ", 2 * c.Npoles + 1, " but N5=", N5, " this is inconsitent");
  }
  c.rootQ.resize(c.Npoles);
  c.resP.resize(c.Npoles);
  // The last partial-fraction entry is the coefficient of the term linear in x. Evaluating R at
  // scale * x multiplies it by scale.
  c.coeffP = ZAM::Real(rdata->partfrac[rdata->n_partfrac - 1] * c.scale);
  for (int i = 0; i < c.Npoles; ++i) {
    // With y = scale * x, a term p y / (y^2 - d) equals (p / scale) x / (x^2 - d / scale^2). Hence
    // resP is p / scale and rootQ is -d / scale^2: for scale 0.5, p is doubled and d is multiplied
    // by -4. The poles are stored in reverse, so of 3 poles entry 0 goes to index 2; both arrays
    // must use the same reversal to stay paired.
    c.resP[c.Npoles - 1 - i] = ZAM::Real(rdata->partfrac[i] / c.scale);
    c.rootQ[c.Npoles - 1 - i] = ZAM::Real(-(rdata->den_roots[i] * (1 / (c.scale * c.scale))));
  }
  // Everything needed has been copied by now. Freeing comes before checkWeights(), which may end
  // the job.
  zolotarev_free(rdata);
  checkWeights(who, p, c, strategy);
  return c;
}

void printOvExtCoefficients(const OvExtFermActArrayParams& p, const OvExtCoefficients& c) {
  const bool zolo = p.approximation_type == COEFF_TYPE_ZOLOTAREV;
  ZARIR::cout << (zolo ? "Initing Linop with Zolotarev Coefficients"
                       : "Initing Linop with Unscaled Higham Rep tanh Coefficients")
              << std::endl;
  ZARIR::cout << "Maxerr " << c.maxerr;
  ZARIR::cout.flush();
  ZARIR::cout << std::endl;
  ZARIR::cout << "PartFracApprox n=" << p.RatPolyDeg << " scale=" << c.scale << " Mass=" << p.Mass
              << std::endl;
  ZARIR::cout << "Approximation on [-1,-eps] U [eps,1] with eps = " << c.eps << std::endl;
  ZARIR::cout << "Maximum error |R(x) - sqn(x)| <= " << c.maxerr << std::endl;
  if (zolo) {
    ZARIR::cout << "Coefficients from Zolotarev" << std::endl;
    // The 0 is written out here and must match the type passed to zolotarev() in
    // ovextCoefficients().
    ZARIR::cout << "Approximation type " << 0 << " with R(0) = 0" << std::endl;
  } else {
    ZARIR::cout << "Coefficients from Unscaled Higham Tanh representation" << std::endl;
  }
  ZARIR::cout << "Number of poles= " << c.Npoles << std::endl;
  ZARIR::cout << "Overall Factor=  " << c.coeffP << std::endl;
  ZARIR::cout << "Numerator coefficients:" << std::endl;
  // Index i follows the stored order, the reverse of the library's, and matches the rootQ lines
  // below.
  for (int i = 0; i < c.Npoles; ++i)
    ZARIR::cout << "  resP[" << i << "]= " << c.resP[i] << std::endl;
  ZARIR::cout << "Denominator roots: " << std::endl;
  for (int i = 0; i < c.Npoles; ++i)
    ZARIR::cout << "  rootQ[" << i << "]= " << c.rootQ[i] << std::endl;
}

// Hands the solver the 5D operator together with D_den, the 4D operator that links the 5D system
// to the 4D propagator. Both are held by Handles, and the caller owns the solver.
SystemSolver<T>* EvenOddPrecOvExtFermActArray::qprop(StateHandle state,
                                                     const GroupXML_t& invParam) const {
  Handle<const LinearOperator<T>> DenOp(denominator(state, param));
  Handle<const OvExtEvenOddOp> A(linOp(state));
  return new PrecOvExt5DQprop(A, DenOp, param.Mass, cgParams(invParam));
}

SystemSolver<T>* UnprecOvExtFermActArray::qprop(StateHandle state,
                                                const GroupXML_t& invParam) const {
  // Uses the same D_den as the preconditioned action; only the 5D operator and the solver class
  // differ.
  Handle<const LinearOperator<T>> DenOp(denominator(state, param));
  Handle<const LinearOperatorArray<T>> A(linOp(state));
  return new OvExt5DQprop(A, DenOp, getQuarkMass(), cgParams(invParam));
}

namespace EvenOddPrecOvExtFermActArrayEnv {
VELTRA_FERMACT5D_REGISTRATION("OVEXT", EvenOddPrecOvExtFermActArray,
                              EvenOddPrecOvExtFermActArrayParams)
}

namespace UnprecOvExtFermActArrayEnv {
// The key selects the action whose qprop() solves with the full 5D operator, without even-odd
// preconditioning.
VELTRA_FERMACT5D_REGISTRATION("UNPRECONDITIONED_OVEXT", UnprecOvExtFermActArray,
                              UnprecOvExtFermActArrayParams)
}

}  // namespace Veltra
