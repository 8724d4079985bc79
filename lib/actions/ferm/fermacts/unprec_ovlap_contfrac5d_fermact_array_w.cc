// The unpreconditioned continued-fraction overlap action (see
// unprec_ovlap_contfrac5d_fermact_array_w.h).
#include "actions/ferm/fermacts/unprec_ovlap_contfrac5d_fermact_array_w.h"

#include <sstream>
#include <typeinfo>

#include "actions/ferm/fermacts/aux_fermact.h"
#include "actions/ferm/fermacts/contfrac_coeffs_w.h"
#include "actions/ferm/fermacts/dwf_fermact_params_array_w.h"
#include "actions/ferm/fermacts/sign_approx_record.h"
#include "actions/ferm/fermacts/unprec_ovlap_contfrac5d_qprop_w.h"
#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/linop/ldeltals_w.h"
#include "core/caught_error.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {
// Turns a parameter record and a gauge field into the five-dimensional operators and the
// propagator solver of the continued-fraction action. The constructor fixes N5 and isLastZeroP
// from the degree and builds the auxiliary action S_aux. The createState overloads wrap a gauge
// field in an OverlapConnectState, which the operator requests insist on. Those requests go
// through dataFor, which checks the state, lets init compute the coefficients and adds the
// auxiliary kernel; qprop and lnonHermMdagM build on the resulting operators. After construction
// the members are only read, so nothing computed for one state carries over to another.
const char* const kRecord = "UnprecOvlapContFrac5DFermActParams";

// The group as text, standing exactly once.
void readAuxFermAct(ZAM::XMLReader& xml, UnprecOvlapContFrac5DFermActParams& p, int version) {
  // Counting first gives a missing and a repeated group the same clear text, where a plain read
  // would not say how many were found. The text is thrown as a std::string, which the guard on the
  // whole record turns into the end of the job.
  const int n = xml.count("AuxFermAct");
  if (n != 1)
    throw std::string("No auxilliary action: AuxFermAct must stand exactly once but stands ") +
        std::to_string(n) + " times";
  AuxFermActEntry<UnprecOvlapContFrac5DFermActParams>::read(xml, p, version);
}
}  // namespace

// The order of the entries matters: the degree is held to at least 2 before contFracN5 is applied
// to it in the memory check, and the closing approximation checks compare fields that earlier
// entries have filled. A new element therefore belongs before the check that uses it.
const RecordLayout<UnprecOvlapContFrac5DFermActParams>&
UnprecOvlapContFrac5DFermActParams::layout() {
  using P = UnprecOvlapContFrac5DFermActParams;
  static const RecordLayout<P> l =
      RecordLayout<P>(kRecord)
          .guardWhole(endOnText("Caught Exception reading unprec ContFrac Fermact params: "))
          .step(readAuxFermAct, AuxFermActEntry<P>::write)
          .member("Mass", &P::Mass)
          .check(domainWallQuarkMass())
          .member("RatPolyDeg", &P::RatPolyDeg)
          .check(checks::atLeast(2))
          .check(fifthDimensionFits(contFracN5))
          .step(approximationEntry<P>())
          .finally(approximationChecks<P>(kRecord));
  return l;
}

// ---- Construction ------------------------------------------------------------------------------
UnprecOvlapContFrac5DFermActArray::UnprecOvlapContFrac5DFermActArray(
    Handle<WilsonTypeFermBC> fbc_, const UnprecOvlapContFrac5DFermActParams& p)
    : fbc(fbc_), params(p) {
  const std::string& key = UnprecOvlapContFrac5DFermActArrayEnv::name;
  ZARIR::cout << key << ": entering constructor" << std::endl;
  // Tested before the handle is passed to the state creator, since later states and operators all
  // rely on it.
  if (fbc.operator->() == nullptr) ZAM::fatal(key, ": error: fbc is null");
  cfs = Handle<CreateWilsonTypeFermState>(new CreateSimpleFermState<T>(fbc));
  // An even degree gets one extra slice, so N5 is odd either way: degree 4 gives N5 = 5 with
  // isLastZeroP true, and degree 5 gives N5 = 5 with it false. Both members must come from the
  // same degree, because the operators receive them together.
  isLastZeroP = params.RatPolyDeg % 2 == 0;
  N5 = contFracN5(params.RatPolyDeg);

  // The record holds the auxiliary group as text, so it is parsed again as a document of its own.
  // Its root is then AuxFermAct, which is why the paths below are absolute and do not depend on
  // where the group stood in the input.
  std::istringstream is(params.AuxFermAct);
  ZAM::XMLReader fermacttop(is);
  try {
    std::string auxKey;
    ZAM::read(fermacttop, "/AuxFermAct/FermAct", auxKey);
    ZARIR::cout << "AuxFermAct: " << auxKey << std::endl;
    WilsonFermionAction* made =
        TheFermionActionFactory::Instance().createObject(auxKey, fermacttop, "/AuxFermAct");
    // The factory hands back an owning raw pointer of the general type. A failed cast leaves made
    // as the sole owner, so it is deleted before the job ends; after a successful cast the handle
    // S_aux takes over the same object.
    const UnprecWilsonTypeFermAction* aux = dynamic_cast<const UnprecWilsonTypeFermAction*>(made);
    if (aux == nullptr) {
      delete made;
      ZAM::fatal("Unable to upcast auxiliary fermion action to UnprecWilsonTypeFermAct \n", key,
                 " does not support even-odd preconditioned auxiliary FermActs\n",
                 "You passed : \n", auxKey);
    }
    S_aux = Handle<const UnprecWilsonTypeFermAction>(aux);
  } catch (const std::exception& e) {
    ZARIR::cerr << "Error reading data: " << e.what() << std::endl;
    throw;
  } catch (const std::string& e) {
    fatalCaught("Caught Exception", e);
  }
}

// ---- States ------------------------------------------------------------------------------------
namespace {
// The state that make() builds; its refusal (a text) ends the job.
template <class Make>
OverlapConnectState* overlapState(const Make& make) {
  // Only a std::string is caught here; an exception of another type passes to the caller. No
  // return follows the catch because fatalCaught does not come back.
  try {
    return make();
  } catch (const std::string& e) {
    fatalCaught("Caught Exception: ", e);
  }
}
}  // namespace

Handle<const LinearOperator<ZAM::LatticeFermion>>
UnprecOvlapContFrac5DFermActArray::hermitianWilson(const LinkFields& u) const {
  // A simple state is enough for the auxiliary action, and it breaks a circle: the operator is
  // needed to construct the OverlapConnectState, so it cannot be made from that state.
  StateHandle simple(new SimpleFermState<T>(fbc, u));
  return Handle<const LinearOperator<T>>(S_aux->hermitianLinOp(simple));
}

OverlapConnectState* UnprecOvlapContFrac5DFermActArray::createState(const LinkFields& u) const {
  return overlapState([&] { return new OverlapConnectState(fbc, u); });
}

OverlapConnectState* UnprecOvlapContFrac5DFermActArray::createState(
    const LinkFields& u, const ZAM::Real& approxMin) const {
  return overlapState([&] { return new OverlapConnectState(fbc, u, approxMin); });
}

OverlapConnectState* UnprecOvlapContFrac5DFermActArray::createState(
    const LinkFields& u, const ZAM::Real& approxMin, const ZAM::Real& approxMax) const {
  return overlapState([&] { return new OverlapConnectState(fbc, u, approxMin, approxMax); });
}

OverlapConnectState* UnprecOvlapContFrac5DFermActArray::createState(
    const LinkFields& u, const Values& lambda, const Vectors& ev,
    const ZAM::Real& lambda_max) const {
  return overlapState([&] { return new OverlapConnectState(fbc, u, lambda, ev, lambda_max); });
}

OverlapConnectState* UnprecOvlapContFrac5DFermActArray::createState(
    const LinkFields& u, const OverlapStateInfo& info) const {
  // H is built outside overlapState, so a text error from making the operator passes to the caller
  // instead of ending the job here. The local handle keeps the operator alive while the state's
  // constructor uses it.
  const Handle<const LinearOperator<T>> H = hermitianWilson(u);
  return overlapState([&] { return new OverlapConnectState(fbc, u, info, *H); });
}

OverlapConnectState* UnprecOvlapContFrac5DFermActArray::createState(const LinkFields& u,
                                                                    ZAM::XMLReader& xml,
                                                                    const std::string& path) const {
  // As in the overload taking an OverlapStateInfo, the operator must exist before the state and
  // outlive its construction.
  const Handle<const LinearOperator<T>> H = hermitianWilson(u);
  return overlapState([&] { return new OverlapConnectState(fbc, u, xml, path, *H); });
}

// ---- Coefficients and operators --------------------------------------------------------------
void UnprecOvlapContFrac5DFermActArray::init(ZAM::Real& scale_fac, ZAM::multi1d<ZAM::Real>& alpha,
                                             ZAM::multi1d<ZAM::Real>& beta, int& NEig,
                                             ZAM::multi1d<ZAM::Real>& EigValFunc,
                                             const OverlapConnectState& state) const {
  // The number of eigenvalues decides everything below: with none, the record's interval is used
  // and the sign loop does nothing.
  NEig = state.getEigVal().size();
  // Loaded eigenpairs fix the interval on which the rest of H_w lies.
  const ZAM::Real& lo = NEig > 0 ? state.getApproxMin() : params.ApproxMin;
  // Both ends switch on the same test, so the interval never mixes a bound of the state with one
  // of the record. With 3 eigenpairs, ApproxMin and ApproxMax of the record are ignored.
  const ZAM::Real& hi = NEig > 0 ? state.getApproxMax() : params.ApproxMax;
  const ContFracCoeffs c =
      contFracCoeffs(params.approximation_type, toDouble(lo), toDouble(hi), params.RatPolyDeg, N5);
  scale_fac = c.scale_fac;
  alpha = c.alpha;
  beta = c.beta;
  ZARIR::cout << "UnprecOvlapContfrac5d: " << std::endl
              << "  Degree=" << params.RatPolyDeg << "  N5=" << N5 << " scale=" << scale_fac
              << "  Nwils = " << NEig << " Mass=" << params.Mass << std::endl;
  printContFracApproximation(c, params.approximation_type);
  // EigValFunc is filled by index and not resized, so the caller must have given it at least NEig
  // elements; it may stay unsized when NEig is 0.
  for (int j = 0; j < NEig; ++j) {
    const double lambda = toDouble(state.getEigVal()[j]);
    // The sign is taken exactly for these modes instead of through the approximation: eigenvalues
    // 0.02, -0.01 and 0 give 1, -1 and 0.
    EigValFunc[j] = ZAM::Real(lambda > 0 ? 1.0 : (lambda < 0 ? -1.0 : 0.0));
  }
}

// Collects all that an operator needs into one value, so the three operator kinds are built from
// identical data. The checks come first because init loops over the eigenvalues while the
// eigenvectors are copied separately; unequal counts would leave vectors and signs that do not
// pair up.
UnprecOvlapContFrac5DData UnprecOvlapContFrac5DFermActArray::dataFor(
    StateHandle state, const char* who, const char* castRefusal) const {
  const OverlapConnectState* s = dynamic_cast<const OverlapConnectState*>(state.operator->());
  if (s == nullptr) ZAM::fatal(who, castRefusal);
  const int nVec = s->getEigVec().size(), nVal = s->getEigVal().size();
  if (nVec != nVal)
    ZAM::fatal(who,
               "UnprecOvlapContFrac5DFermActArray: inconsistent sizes of eigenvectors and values",
               "state.getEigVec.size() = ", nVec, " state.getEigVal.size() = ", nVal);
  UnprecOvlapContFrac5DData d;
  // Sized here because init writes the signs by index.
  if (nVal > 0) d.EigValFunc.resize(nVal);
  init(d.scale_fac, d.alpha, d.beta, d.NEig, d.EigValFunc, *s);
  // The kernel is the auxiliary linOp on the caller's own state, not the hermitian form that
  // hermitianWilson makes for checking eigenpairs.
  d.M = Handle<const UnprecOvlapContFrac5DData::Kernel>(S_aux->linOp(state));
  d.fbc = state->getFermBC();
  d.m_q = params.Mass;
  d.N5 = N5;
  d.EigVec = s->getEigVec();
  d.isLastZeroP = isLastZeroP;
  return d;
}

namespace {
const char* const kLinOp = "UnprecOvlapContFrac5DFermActArray::linOp(): ";
const char* const kNonHerm = "UnprecOvlapContFrac5DFermActArray::lnonHermLinOp(): ";
const char* const kFermStateCast = "Couldnt cast FermState<T,P,Q>  to OverlapFermState<T,P,Q>  ";
const char* const kConnectStateCast = "Couldnt cast FermState<T,P,Q>  to OverlapConnectState  ";
}  // namespace

UnprecLinOpArray* UnprecOvlapContFrac5DFermActArray::linOp(StateHandle state) const {
  // The operator is made before the line is printed, so the report of init appears ahead of the
  // isLastZeroP line.
  UnprecLinOpArray* op =
      new UnprecOvlapContFrac5DLinOpArray(dataFor(state, kLinOp, kFermStateCast));
  ZARIR::cout << "LinOp isLastZeroP = " << isLastZeroP << std::endl;
  return op;
}

DiffLinOpArray* UnprecOvlapContFrac5DFermActArray::linOpPV(StateHandle state) const {
  DiffLinOpArray* op =
      new UnprecOvlapContFrac5DPVLinOpArray(dataFor(state, kLinOp, kFermStateCast));
  ZARIR::cout << "LinOpPV isLastZeroP = " << isLastZeroP << std::endl;
  return op;
}

UnprecLinOpArray* UnprecOvlapContFrac5DFermActArray::lnonHermLinOp(StateHandle state) const {
  return new UnprecOvlapContFrac5DNonHermOpArray(dataFor(state, kNonHerm, kConnectStateCast));
}

LinearOperatorArray<ZAM::LatticeFermion>* UnprecOvlapContFrac5DFermActArray::lnonHermMdagM(
    StateHandle state) const {
  // The handle gives the product ownership of the fresh operator, which nothing else refers to.
  return new MdagMLinOpArray<T>(Handle<const LinearOperatorArray<T>>(lnonHermLinOp(state)));
}

SystemSolver<ZAM::LatticeFermion>* UnprecOvlapContFrac5DFermActArray::qprop(
    StateHandle state, const GroupXML_t& invParam) const {
  // The solver parameters arrive as text with a path into it. They are read into p, so the reader
  // can go out of scope when the solver is returned.
  std::istringstream is(invParam.xml);
  ZAM::XMLReader paramtop(is);
  const SysSolverCGParams p(paramtop, invParam.path);
  return new OvUnprecCF5DQprop(Handle<const LinearOperatorArray<T>>(linOp(state)), params.Mass, p);
}

LinearOperator<ZAM::LatticeFermion>* UnprecOvlapContFrac5DFermActArray::linOp4D(
    StateHandle, const ZAM::Real&, const GroupXML_t&) const {
  ZAM::fatal("linOp4D not implemented");
}

LinearOperator<ZAM::LatticeFermion>* UnprecOvlapContFrac5DFermActArray::DeltaLs(
    StateHandle state, const GroupXML_t& invParam) const {
  // The argument is evaluated first, so linOp4D ends the job before an lDeltaLs is constructed.
  return new lDeltaLs(Handle<const LinearOperator<T>>(linOp4D(state, ZAM::Real(0.0), invParam)));
}

// ---- Registration ------------------------------------------------------------------------------
namespace UnprecOvlapContFrac5DFermActArrayEnv {
VELTRA_KIND_NAME("UNPRECONDITIONED_OVERLAP_CONTINUED_FRACTION_5D")
WilsonTypeFermAct5D* createFermAct5D(ZAM::XMLReader& xml, const std::string& path) {
  // The boundary condition and the parameters are read from the same group, the boundary condition
  // first, so its errors are reported before those of the record.
  Handle<WilsonTypeFermBC> fbc = WilsonTypeFermBCEnv::reader(xml, path);
  const UnprecOvlapContFrac5DFermActParams params(xml, path);
  return new UnprecOvlapContFrac5DFermActArray(fbc, params);
}
WilsonFermionAction* createFermAct(ZAM::XMLReader& xml, const std::string& path) {
  return createFermAct5D(xml, path);
}
bool registerAll() {
  // One name goes into both factories, so the action can be requested as a general fermion action
  // or as a five-dimensional one; both creators end in createFermAct5D.
  return registerKind<TheFermionActionFactory, TheWilsonTypeFermAct5DFactory>(
      registered, name, createFermAct, createFermAct5D);
}
}  // namespace UnprecOvlapContFrac5DFermActArrayEnv

}  // namespace Veltra
