// The partial-fraction overlap action (see ovlap_partfrac4d_fermact_w.h).
#include "actions/ferm/fermacts/ovlap_partfrac4d_fermact_w.h"

#include <cmath>
#include <sstream>
#include <typeinfo>

#include "actions/ferm/fermacts/aux_fermact.h"
#include "actions/ferm/fermacts/zolotarev.h"
#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/linop/lg5eps_w.h"
#include "actions/ferm/linop/lovddag_w.h"
#include "actions/ferm/linop/lovlapms_w.h"
#include "core/caught_error.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

// ---- Parameters ------------------------------------------------------------------------------
namespace {
// The values the operators size, index or divide by.
void checkParams(const OvlapPartFrac4DFermActParams& p) {
  // This runs as the last step of the layout, when every field has its value or default, so the
  // tests may compare fields with each other. The first failing test ends the job.
  const char* who = "OVERLAP_PARTIAL_FRACTION_4D: ";
  if (p.RatPolyDeg < 1) ZAM::fatal(who, "RatPolyDeg must be at least 1 but is ", p.RatPolyDeg);
  if (p.RatPolyDegPrecond < 1)
    ZAM::fatal(who, "RatPolyDegPrecond must be at least 1 but is ", p.RatPolyDegPrecond);
  if (p.ReorthFreq < 1)
    ZAM::fatal(who, "InnerSolve/ReorthFreq must be at least 1 but is ", p.ReorthFreq);
  // Zero is accepted here, unlike for the degrees and ReorthFreq.
  if (p.MaxCG < 0) ZAM::fatal(who, "InnerSolve/MaxCG must not be negative but is ", p.MaxCG);
  // The comparisons with 1 and -1 are exact, so a mass merely close to either value passes.
  // isfinite catches NaN, which would slip through the two equality tests.
  const double m = toDouble(p.Mass);
  if (!std::isfinite(m) || m == 1 || m == -1)
    ZAM::fatal(who, "Mass must be finite and neither 1 nor -1 but is ", m);
  const double lo = toDouble(p.ApproxMin), hi = toDouble(p.ApproxMax);
  // Written as a negation so that a NaN, for which lo > 0 is false, is refused along with zero and
  // negative values.
  if (!(lo > 0)) ZAM::fatal(who, "ApproxMin must be above 0 but is ", lo);
  // The rule follows from how coefficients forms eps, which has to lie below 1. Unscaled tanh uses
  // ApproxMin itself as eps and leaves ApproxMax out, so ApproxMax is not tested. The other types
  // use eps = ApproxMin / ApproxMax, which is below 1 exactly when ApproxMin < ApproxMax.
  if (p.approximation_type == COEFF_TYPE_TANH_UNSCALED) {
    if (!(lo < 1)) ZAM::fatal(who, "ApproxMin must be below 1 for TANH_UNSCALED but is ", lo);
  } else if (!(lo < hi)) {
    ZAM::fatal(who, "ApproxMin ", lo, " must be below ApproxMax ", hi);
  }
}

// RatPolyDegPrecond when exactly one stands there, else RatPolyDeg.
void readPrecondDegree(ZAM::XMLReader& xml, OvlapPartFrac4DFermActParams& p, int) {
  // The fallback copies RatPolyDeg, so this step has to come after the RatPolyDeg member in the
  // layout. A tag that appears twice counts like a missing one.
  if (xml.count("RatPolyDegPrecond") == 1)
    ZAM::read(xml, "RatPolyDegPrecond", p.RatPolyDegPrecond);
  else
    p.RatPolyDegPrecond = p.RatPolyDeg;
}

// The inner solve: MaxCG and RsdCG required, ReorthFreq and SolverType
// when exactly one of each stands there (else their defaults), all in the
// group InnerSolve.
void readInnerSolve(ZAM::XMLReader& xml, OvlapPartFrac4DFermActParams& p, int) {
  ZAM::read(xml, "InnerSolve/MaxCG", p.MaxCG);
  ZAM::read(xml, "InnerSolve/RsdCG", p.RsdCG);
  // The default is assigned first and replaced only if the tag is there exactly once, so a record
  // that is read into again does not keep an earlier value.
  p.ReorthFreq = 10;
  if (xml.count("InnerSolve/ReorthFreq") == 1)
    ZAM::read(xml, "InnerSolve/ReorthFreq", p.ReorthFreq);
  p.inner_solver_type = OVERLAP_INNER_CG_SINGLE_PASS;
  if (xml.count("InnerSolve/SolverType") == 1)
    read(xml, "InnerSolve/SolverType", p.inner_solver_type);
}

// The defaults are written out as well, so reading the output back gives the same inner solve even
// if the input left ReorthFreq or SolverType out.
void writeInnerSolve(ZAM::XMLWriter& xml, const OvlapPartFrac4DFermActParams& p) {
  ZAM::push(xml, "InnerSolve");
  ZAM::write(xml, "MaxCG", p.MaxCG);
  ZAM::write(xml, "RsdCG", p.RsdCG);
  ZAM::write(xml, "ReorthFreq", p.ReorthFreq);
  write(xml, "SolverType", p.inner_solver_type);
  ZAM::pop(xml);
}

}  // namespace

const RecordLayout<OvlapPartFrac4DFermActParams>& OvlapPartFrac4DFermActParams::layout() {
  using P = OvlapPartFrac4DFermActParams;
  // The entries are read in the order listed, and two places depend on it: readPrecondDegree needs
  // RatPolyDeg, and checkParams needs everything. The whole read is guarded, so a reader error
  // ends the job with the text below in front of it.
  static const RecordLayout<P> l =
      RecordLayout<P>("OvlapPartFrac4DFermActParams")
          .guardWhole(endOnText("Caught Exception reading Zolo4D Fermact params: "))
          .step(AuxFermActEntry<P>::read, AuxFermActEntry<P>::write)
          .member("Mass", &P::Mass)
          .member("RatPolyDeg", &P::RatPolyDeg)
          .step(readPrecondDegree,
                [](ZAM::XMLWriter& xml, const P& p) {
                  ZAM::write(xml, "RatPolyDegPrecond", p.RatPolyDegPrecond);
                })
          .step(readInnerSolve, writeInnerSolve)
          .optionalUnique("ApproximationType", &P::approximation_type, COEFF_TYPE_ZOLOTAREV)
          .member("ApproxMin", &P::ApproxMin)
          .member("ApproxMax", &P::ApproxMax)
          .member("IsChiral", &P::IsChiral)
          .finally(checkParams);
  return l;
}

// ---- Construction and states ----------------------------------------------------------------
OvlapPartFrac4DFermAct::OvlapPartFrac4DFermAct(Handle<WilsonTypeFermBC> fbc_,
                                               const OvlapPartFrac4DFermActParams& p)
    : fbc(fbc_), params(p) {
  ZARIR::cout << "Constructing OvlapPartFrac4D FermAct from params" << std::endl;
  // The auxiliary action is kept in the parameters as XML text. It is parsed here as a document of
  // its own, which is why the paths below start at the root /AuxFermAct and not at the path of the
  // enclosing action.
  std::istringstream is(params.AuxFermAct);
  ZAM::XMLReader fermacttop(is);
  // The boundary condition is tested before the state creator is built on it.
  if (fbc.operator->() == nullptr)
    ZAM::fatal(OvlapPartFrac4DFermActEnv::name, ": error: fbc is null");
  state_creator = Handle<CreateWilsonTypeFermState>(new CreateSimpleFermState<T>(fbc));

  try {
    std::string key;
    ZAM::read(fermacttop, "/AuxFermAct/FermAct", key);
    ZARIR::cout << "AuxFermAct: " << key << std::endl;
    // The mass is copied from the auxiliary group into this object's own params, not into the
    // caller's record. The auxiliary action reads the same group again for itself when the factory
    // creates it.
    ZAM::read(fermacttop, "/AuxFermAct/Mass", params.AuxMass);
    ZARIR::cout << "AuxFermAct Mass: " << params.AuxMass << std::endl;
    // The factory hands back a bare pointer to the general base type. Until the Handle below takes
    // it, this function has to delete it on a failure path.
    WilsonFermionAction* made =
        TheFermionActionFactory::Instance().createObject(key, fermacttop, "/AuxFermAct");
    // The overlap operators are built on an unpreconditioned auxiliary operator, so the key must
    // name an action of that type. Any other kind, such as an even-odd preconditioned one, makes
    // the cast null; the object is deleted and the job ends with the key in the message.
    const UnprecWilsonTypeFermAction* aux = dynamic_cast<const UnprecWilsonTypeFermAction*>(made);
    if (aux == nullptr) {
      delete made;
      ZAM::fatal("Unable to upcast auxiliary fermion action to UnprecWilsonTypeFermAct \n",
                 OvlapPartFrac4DFermActEnv::name,
                 " does not support even-odd preconditioned auxiliary FermActs\n",
                 "You passed : \n", key);
    }
    // From here the Handle owns the action, and the operators made later are given a reference to
    // it.
    aux_action = Handle<const UnprecWilsonTypeFermAction>(aux);
  } catch (const std::exception& e) {
    // The error is printed and passed on, so construction fails and the caller still sees the
    // original exception.
    ZARIR::cerr << "Error reading data: " << e.what() << std::endl;
    throw;
  }
}

EigenConnectState* OvlapPartFrac4DFermAct::createState(const LinkFields& u) const {
  return new EigenConnectState(fbc, u);
}

EigenConnectState* OvlapPartFrac4DFermAct::createState(const LinkFields& u, ZAM::XMLReader& xml,
                                                       const std::string&) const {
  // The lookup uses an absolute path, so the path argument, left unnamed, has no effect. The
  // reader must have StateInfo as its root.
  const std::string at = "/StateInfo/eigen_info_id";
  // A missing id, or more than one, is not an error: the state is made without naming stored
  // eigenvectors.
  if (xml.count(at) != 1) {
    ZARIR::cout << "No StateInfo Found: " << std::endl;
    return new EigenConnectState(fbc, u);
  }
  std::string id;
  ZAM::read(xml, at, id);
  ZARIR::cout << "Using eigen_info_id: " << id << std::endl;
  EigenConnectState* state = new EigenConnectState(fbc, u, id);
  ZARIR::cout.flush();

  // The stored pairs against the hermitian auxiliary operator.
  const int n_eig = state->getNEig();
  if (n_eig > 0) {
    // The check operator acts on a plain state made from the same boundary condition and links,
    // not on the eigenvector state being returned.
    Handle<const LinearOperator<T>> H(
        aux_action->hermitianLinOp(StateHandle(new SimpleFermState<T>(fbc, u))));
    const ZAM::multi1d<ZAM::Real>& lambda = state->getEigVal();
    const ZAM::multi1d<T>& vec = state->getEigVec();
    for (int j = 0; j < n_eig; ++j) {
      T Hv;
      (*H)(Hv, vec[j], PLUS);
      // For an exact eigenpair H v = lambda v, so r vanishes. The relative residual divides by
      // |lambda|: resid = 1e-6 at lambda = 0.01 prints 1e-4. The figures are just reported; a poor
      // pair is neither dropped nor refused. Each pair costs one application of H.
      const T r = Hv - lambda[j] * vec[j];
      const double resid = std::sqrt(toDouble(ZAM::norm2(r)));
      ZARIR::cout << "EV Check[" << j << "]: lambda=" << lambda[j] << " resid=" << resid
                  << " rel. resid=" << resid / std::fabs(toDouble(lambda[j])) << std::endl;
    }
  }
  return state;
}

// ---- Coefficients ------------------------------------------------------------------------------
void OvlapPartFrac4DFermAct::coefficients(bool prec, int& n_poles, ZAM::Real& const_coeff,
                                          ZAM::multi1d<ZAM::Real>& resP,
                                          ZAM::multi1d<ZAM::Real>& rootQ, int& n_eig,
                                          ZAM::multi1d<ZAM::Real>& eig_sign,
                                          const EigenConnectState& state) const {
  // The caller must already have sized eig_sign to the state's getNEig() entries, because the loop
  // near the end writes into it without resizing. resP and rootQ, in contrast, are resized here.
  n_eig = state.getNEig();
  const int degree = prec ? params.RatPolyDegPrecond : params.RatPolyDeg;
  double scale = 1, eps = 0;
  switch (params.approximation_type) {
    case COEFF_TYPE_ZOLOTAREV:
      // The scale maps the spectral range onto one that ends at 1. With ApproxMin = 0.1 and
      // ApproxMax = 2, scale is 0.5 and eps is 0.05, so [0.1, 2] becomes [0.05, 1].
      scale = 1 / toDouble(params.ApproxMax);
      eps = toDouble(params.ApproxMin) * scale;
      ZARIR::cout << "Initing Linop with Zolotarev Coefficients" << std::endl;
      break;
    case COEFF_TYPE_TANH:
      scale = 1 / toDouble(params.ApproxMax);
      eps = toDouble(params.ApproxMin) * scale;
      ZARIR::cout << "Initing Linop with Higham Rep tanh Coefficients" << std::endl;
      break;
    case COEFF_TYPE_TANH_UNSCALED:
      // With scale 1 the coefficients computed below are taken over without rescaling.
      scale = 1;
      eps = toDouble(params.ApproxMin);
      ZARIR::cout << (prec ? "Initing Preconditioning Linop with Unscaled Higham Rep tanh "
                             "Coefficients"
                           : "Initing Linop with Unscaled Higham Rep tanh Coefficients")
                  << std::endl;
      break;
    default:
      ZAM::fatal("Unknown coefficient type: ", int(params.approximation_type));
  }
  ZARIR::cout << "  MaxCGInner =  " << params.MaxCG << std::endl;
  ZARIR::cout << "  RsdCGInner =  " << params.RsdCG << std::endl;
  ZARIR::cout << "  NEigVal    =  " << n_eig << std::endl;

  // The approximation is computed from eps in single precision, while the report below prints the
  // double value, so the two can differ in the last digits.
  const float eps_f = static_cast<float>(eps);
  // Both tanh types use higham and differ by the scale and eps chosen above.
  zolotarev_data* rdata = params.approximation_type == COEFF_TYPE_ZOLOTAREV
                              ? zolotarev(eps_f, degree, 0)
                              : higham(eps_f, degree);
  if (rdata == nullptr) ZAM::fatal("Failed to get Zolo Coeffs");
  const double maxerr = rdata->max_error;
  if (!prec) {
    ZARIR::cout << "Maxerr " << maxerr;
    ZARIR::cout.flush();
    ZARIR::cout << std::endl;
  }
  // There is one pole per denominator root. The partial fraction array holds the residues first
  // and, as its last entry, the coefficient of the term linear in x.
  n_poles = rdata->n_den_roots;
  resP.resize(n_poles);
  rootQ.resize(n_poles);
  // The approximation is made in y = scale * x. Putting that into y (c + sum of r_i / (y^2 - d_i))
  // and collecting powers of scale gives x (c scale + sum of (r_i / scale) / (x^2 - d_i /
  // scale^2)). So the constant is multiplied by scale, the residues are divided by it and the
  // roots by its square.
  const_coeff = ZAM::Real(rdata->partfrac[rdata->n_partfrac - 1] * scale);
  for (int i = 0; i < n_poles; ++i) {
    resP[i] = ZAM::Real(rdata->partfrac[i] / scale);
    // The sign is turned so that the operators see x^2 + rootQ, a positive shift for a negative
    // root. With scale = 0.5, a root of -0.04 becomes rootQ = 0.16, and a residue of 0.3 becomes
    // resP = 0.6.
    rootQ[i] = ZAM::Real(-(rdata->den_roots[i] * (1 / (scale * scale))));
  }

  ZARIR::cout << (prec ? "PartFrac Preconditioner 4d n=" : "PartFracApprox 4d n=") << degree
              << " scale=" << scale << " coeff=" << const_coeff << " Nwils= " << n_eig
              << " Mass=" << params.Mass << " Rsd=" << params.RsdCG << std::endl;
  ZARIR::cout << "Approximation on [-1,-eps] U [eps,1] with eps = " << eps << std::endl;
  ZARIR::cout << "Maximum error |R(x) - sqn(x)| <= " << maxerr << std::endl;
  switch (params.approximation_type) {
    case COEFF_TYPE_ZOLOTAREV:
      ZARIR::cout << "Coefficients from Zolotarev" << std::endl;
      ZARIR::cout << "Approximation type " << 0 << " with R(0) = 0" << std::endl;
      break;
    case COEFF_TYPE_TANH:
      ZARIR::cout << "Coefficients from Higham Tanh representation" << std::endl;
      break;
    default:
      ZARIR::cout << (prec ? "Coefficients from Higham Tanh representation"
                           : "Coefficients from Unscaled Higham Tanh representation")
                  << std::endl;
  }
  if (prec) ZARIR::cout.flush();
  // The solver type does not affect the coefficients; this switch reports it and ends the job on
  // an unknown value.
  switch (params.inner_solver_type) {
    case OVERLAP_INNER_CG_SINGLE_PASS:
      ZARIR::cout << "Using Single Pass Inner Solver" << std::endl;
      break;
    case OVERLAP_INNER_CG_DOUBLE_PASS:
      ZARIR::cout << "Using Neuberger/Chu Double Pass Inner Solver" << std::endl;
      break;
    default:
      ZAM::fatal("Unknown inner solver type ");
  }
  ZARIR::cout << "Number of poles= " << n_poles << std::endl;
  ZARIR::cout << "Overall Factor=  " << const_coeff << std::endl;
  ZARIR::cout << "Numerator coefficients:" << std::endl;
  for (int i = 0; i < n_poles; ++i)
    ZARIR::cout << "  resP[" << i << "]= " << resP[i] << std::endl;
  ZARIR::cout << "Denominator roots: " << std::endl;
  for (int i = 0; i < n_poles; ++i)
    ZARIR::cout << "  rootQ[" << i << "]= " << rootQ[i] << std::endl;

  if (n_eig > 0) {
    const ZAM::multi1d<ZAM::Real>& lambda = state.getEigVal();
    for (int j = 0; j < n_eig; ++j) {
      const double l = toDouble(lambda[j]);
      // An eigenvalue of exactly 0 gets the sign 0, and so does a NaN, since both comparisons are
      // then false.
      eig_sign[j] = ZAM::Real(l > 0 ? 1.0 : (l < 0 ? -1.0 : 0.0));
    }
  }
  // Everything needed has been copied out by now, including max_error, so the work data can be
  // released.
  zolotarev_free(rdata);
  if (prec) {
    ZARIR::cout << "Leaving Init!" << std::endl;
    ZARIR::cout.flush();
  }
}

// Callers have to size eig_sign for the state's eigenvectors before this call and before initPrec;
// setFor does so for the operators made here.
void OvlapPartFrac4DFermAct::init(int& n_poles, ZAM::Real& const_coeff,
                                  ZAM::multi1d<ZAM::Real>& resP, ZAM::multi1d<ZAM::Real>& rootQ,
                                  int& n_eig, ZAM::multi1d<ZAM::Real>& eig_sign,
                                  const EigenConnectState& state) const {
  coefficients(false, n_poles, const_coeff, resP, rootQ, n_eig, eig_sign, state);
}

void OvlapPartFrac4DFermAct::initPrec(int& n_poles, ZAM::Real& const_coeff,
                                      ZAM::multi1d<ZAM::Real>& resP,
                                      ZAM::multi1d<ZAM::Real>& rootQ, int& n_eig,
                                      ZAM::multi1d<ZAM::Real>& eig_sign,
                                      const EigenConnectState& state) const {
  coefficients(true, n_poles, const_coeff, resP, rootQ, n_eig, eig_sign, state);
}

// ---- Operators ---------------------------------------------------------------------------------
OvlapPartFrac4DFermAct::CoefficientSet OvlapPartFrac4DFermAct::setFor(bool prec,
                                                                     StateHandle state,
                                                                     const char* who) const {
  // The coefficients depend on the eigenvectors carried by the state, so a plain connection state
  // will not do. The caller chooses the outcome through who: with a name the job ends with a
  // message, with null std::bad_cast is thrown for the caller to handle.
  const EigenConnectState* s = dynamic_cast<const EigenConnectState*>(state.operator->());
  if (s == nullptr) {
    if (who == nullptr) throw std::bad_cast();
    ZAM::fatal("OverlapPartFrac4DFermAct::", who, ": ",
               " Failed to downcast ConnectState to OverlapConnectState");
  }
  CoefficientSet c;
  // The array must have its length before coefficients fills in the signs.
  c.eig_sign.resize(s->getNEig());
  coefficients(prec, c.n_poles, c.const_coeff, c.resP, c.rootQ, c.n_eig, c.eig_sign, *s);
  if (params.inner_solver_type != OVERLAP_INNER_CG_SINGLE_PASS &&
      params.inner_solver_type != OVERLAP_INNER_CG_DOUBLE_PASS) {
    ZAM::fatal("Unknown OverlapInnerSolverType ", int(params.inner_solver_type));
  }
  // The choice between the two inner solvers is settled once here; make and makeChiral just look
  // at this flag.
  c.single = params.inner_solver_type == OVERLAP_INNER_CG_SINGLE_PASS;
  // The eigenvectors, fetched anew from the map (or the state's empty set).
  try {
    // The set keeps a pointer to the vectors and does not own them, so it is meant for use at
    // once, while the state is alive. Fetching them can also throw std::bad_cast, which is treated
    // by the same rule for who as the cast of the state above.
    c.vec = &s->getEigVec();
  } catch (const std::bad_cast&) {
    if (who == nullptr) throw;
    fatalCaught("OverlapPartFrac4DFermAct::", who, ": ",
               " Failed to downcast ConnectState to OverlapConnectState");
  }
  return c;
}

// Single and Double must take the same constructor arguments and share the base that is returned.
// The extra arguments go in right after the state: lovlapms takes a mass there, lg5eps takes
// nothing. The caller owns the new operator.
template <class Single, class Double, class... Extra>
typename Single::Base_t* OvlapPartFrac4DFermAct::make(const CoefficientSet& c, StateHandle state,
                                                      const Extra&... extra) const {
  if (c.single)
    return new Single(*aux_action, state, extra..., c.n_poles, c.const_coeff, c.resP, c.rootQ,
                      c.n_eig, c.eig_sign, *c.vec, params.MaxCG, params.RsdCG, params.ReorthFreq);
  return new Double(*aux_action, state, extra..., c.n_poles, c.const_coeff, c.resP, c.rootQ,
                    c.n_eig, c.eig_sign, *c.vec, params.MaxCG, params.RsdCG, params.ReorthFreq);
}

// The general form wraps the operator of linOp, which the Handle then owns, and works for a source
// of either chirality.
OverlapFermActBase::DiffOp* OvlapPartFrac4DFermAct::lMdagM(StateHandle state) const {
  return new DiffMdagMLinOp<T, LinkFields, LinkFields>(Handle<const DiffOp>(linOp(state)));
}

// The mass is an argument, so the same coefficients can serve for a mass other than the action's
// own.
OverlapFermActBase::UnprecOp* OvlapPartFrac4DFermAct::unprecLinOp(StateHandle state,
                                                                  const ZAM::Real& mass) const {
  return make<lovlapms, lovlap_double_pass>(setFor(false, state, "unprecLinOp"), state, mass);
}

// Differs from unprecLinOp in two ways: the degree is RatPolyDegPrecond and the mass is fixed to
// that of the action.
OverlapFermActBase::UnprecOp* OvlapPartFrac4DFermAct::linOpPrecondition(StateHandle state) const {
  return make<lovlapms, lovlap_double_pass>(setFor(true, state, "linOpPrecondition"), state,
                                            params.Mass);
}

// This operator takes no mass; it depends on the approximation and the eigenvectors alone.
LinearOperator<ZAM::LatticeFermion>* OvlapPartFrac4DFermAct::lgamma5epsH(StateHandle state) const {
  return make<lg5eps, lg5eps_double_pass>(setFor(false, state, "lgamma5epsH"), state);
}

// The null name means that a state of the wrong type throws std::bad_cast here, whereas
// lgamma5epsH ends the job.
LinearOperator<ZAM::LatticeFermion>* OvlapPartFrac4DFermAct::lgamma5epsHPrecondition(
    StateHandle state) const {
  return make<lg5eps, lg5eps_double_pass>(setFor(true, state, nullptr), state);
}

OverlapFermActBase::DiffOp* OvlapPartFrac4DFermAct::lMdagM(StateHandle state,
                                                           const Chirality& ichiral) const {
  // A chirality of 0 means no definite chirality, so the general product is used. Otherwise the
  // operator specialised to one chirality is built, and a wrong state type throws std::bad_cast.
  if (ichiral == 0) return lMdagM(state);
  return makeChiral(setFor(false, state, nullptr), state, ichiral);
}

// The product is built from linOpPrecondition, so it inherits the lower or equal degree set by
// RatPolyDegPrecond, and its job-ending error for a wrong state type.
LinearOperator<ZAM::LatticeFermion>* OvlapPartFrac4DFermAct::lMdagMPrecondition(
    StateHandle state) const {
  return new MdagMLinOp<T>(Handle<const LinearOperator<T>>(linOpPrecondition(state)));
}

OverlapFermActBase::DiffOp* OvlapPartFrac4DFermAct::lMdagMPrecondition(
    StateHandle state, const Chirality& ichiral) const {
  if (ichiral == 0) return lMdagM(state);
  return makeChiral(setFor(true, state, nullptr), state, ichiral);
}

// Kept apart from make because these constructors expect the chirality as the last argument, after
// ReorthFreq, where make has no place for it. The mass is that of the action.
OverlapFermActBase::DiffOp* OvlapPartFrac4DFermAct::makeChiral(const CoefficientSet& c,
                                                               StateHandle state,
                                                               const Chirality& ichiral) const {
  if (c.single)
    return new lovddag(*aux_action, state, params.Mass, c.n_poles, c.const_coeff, c.resP,
                       c.rootQ, c.n_eig, c.eig_sign, *c.vec, params.MaxCG, params.RsdCG,
                       params.ReorthFreq, ichiral);
  return new lovddag_double_pass(*aux_action, state, params.Mass, c.n_poles, c.const_coeff,
                                 c.resP, c.rootQ, c.n_eig, c.eig_sign, *c.vec, params.MaxCG,
                                 params.RsdCG, params.ReorthFreq, ichiral);
}

// ---- Registration ------------------------------------------------------------------------------
namespace OvlapPartFrac4DFermActEnv {
VELTRA_KIND_NAME("OVERLAP_PARTIAL_FRACTION_4D")
WilsonTypeFermAction* createFermAct4D(ZAM::XMLReader& xml, const std::string& path) {
  // The boundary condition and the parameters are read from the same group. The params constructor
  // checks the values, so a bad record ends the job before the action is built.
  Handle<WilsonTypeFermBC> fbc = WilsonTypeFermBCEnv::reader(xml, path);
  const OvlapPartFrac4DFermActParams params(xml, path);
  return new OvlapPartFrac4DFermAct(fbc, params);
}
// The same object is returned through the more general base type, for callers that do not need the
// four-dimensional interface.
WilsonFermionAction* createFermAct(ZAM::XMLReader& xml, const std::string& path) {
  return createFermAct4D(xml, path);
}
// Both creation functions are registered under the same key, so the action can be asked for
// through either base type.
bool registerAll() { return registerFermAct(registered, name, createFermAct, createFermAct4D); }
}  // namespace OvlapPartFrac4DFermActEnv

}  // namespace Veltra
