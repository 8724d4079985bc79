// The RITZ_KS_HERM_WILSON measurement (see inline_ritz_w.h).
#include "meas/inline/eig/inline_ritz_w.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <utility>

#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/ferm/linop/linop_wrappers.h"
#include "core/caught_error.h"
#include "core/named_objmap.h"
#include "meas/eig/eig_spec.h"
#include "meas/eig/mmev_to_mev.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineRitzEnv {
// Finds low eigenpairs of the hermitian operator H by solving for M^dag M first and converting the
// result to pairs of H. The layouts read and check the entry; compute creates the named EigenInfo
// object, builds the action, the state and both operators, and passes them to RitzCode4DHw. That
// function runs the solvers, writes the diagnostics and fills the object through a reference, so
// the object must exist before the solve starts.
const std::string name = "RITZ_KS_HERM_WILSON";
bool registerAll() {
  return registerMeasurement<InlineRitz>(name, {WilsonTypeFermActsEnv::registerAll});
}
}  // namespace InlineRitzEnv

namespace {

// What the solvers need of the parameters, refused here before any array
// is made: tolerances that a stopping test can meet; Nrenorm the period of
// a modulo; Ndummy a count of vectors the solver indexes; at least one
// Kalkreuter-Simma sweep; MinKSIter at least 1 (with 0 a start vector that
// already passes a test is stored as the raw noise, neither normalised nor
// minimised) and at most MaxKSIter and MaxCG (else every minimisation runs
// into the iteration limit).
void requireSoundRitzParams(const RitzParams_t& r) {
  const char* const record = "RitzParams";
  const checks::Check<ZAM::Real> tolerance = checks::tolerance<ZAM::Real>();
  const std::pair<const char*, const ZAM::Real*> tolerances[] = {
      {"RsdR", &r.RsdR}, {"RsdA", &r.RsdA}, {"RsdZero", &r.RsdZero},
      {"GammaFactor", &r.GammaFactor}};
  for (const auto& t : tolerances) checks::enforce(tolerance(record, t.first, *t.second));
  checks::enforce(checks::atLeast(0)(record, "Ndummy", r.Ndummy));
  checks::enforce(checks::atLeast(1)(record, "MaxKS", r.MaxKS));
  checks::enforce(checks::atLeast(1)(record, "MinKSIter", r.MinKSIter));
  // MinKSIter has two ceilings because RitzCode4DHw passes it to both solvers, and EigSpecRitzCG
  // gets MaxCG but no MaxKSIter. With MinKSIter 10, MaxKSIter 50 and MaxCG 8 the first check
  // passes and the second refuses.
  checks::enforce(checks::notAbove("MaxKSIter", r.MaxKSIter)(record, "MinKSIter", r.MinKSIter));
  checks::enforce(checks::notAbove("MaxCG", r.MaxCG)(record, "MinKSIter", r.MinKSIter));
  checks::enforce(checks::atLeast(1)(record, "Nrenorm", r.Nrenorm));
}

}  // namespace

const RecordLayout<InlineRitzParams::Param_t>& InlineRitzParams::Param_t::layout() {
  using P = Param_t;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineRitzParams::Param_t")
          .version(Versions{{1}, 1}.refusal("Input parameter version "))
          .group("FermionAction", &P::fermact, "FermAct")
          .step([](ZAM::XMLReader&, P& p,
                   int) { ZARIR::cout << "Read Ferm Act" << p.fermact.xml << std::endl; },
                nullptr)
          .member("RitzParams", &P::ritz)
          .finally([](P& p) { requireSoundRitzParams(p.ritz); });
  return l;
}

const RecordLayout<InlineRitzParams::NamedObject_t>& InlineRitzParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  // The check belongs to eigen_id, the name under which compute creates an object; gauge_id is
  // only looked up.
  static const RecordLayout<N> l = RecordLayout<N>("InlineRitzParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("eigen_id", &N::eigen_id)
                                       .check(checks::objectId());
  return l;
}

const RecordLayout<InlineRitzParams>& InlineRitzParams::layout() {
  using P = InlineRitzParams;
  // StateInfo is kept as a string, which compute opens with a reader of its own when it creates
  // the state.
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineRitzParams")
          .optionalUnique("Frequency", &P::frequency, 1ul)
          .member("Param", &P::param)
          .step(readStateInfo("StateInfo", &P::stateInfo), writeStateInfo(&P::stateInfo))
          .member("NamedObject", &P::named_obj)
          .optional("xml_file", &P::xml_file)
          .readOnly();
  return l;
}

const MeasurementShape& InlineRitz::shape() {
  static const MeasurementShape s = MeasurementShape::of(InlineRitzEnv::name, "RitzEigenHw")
                                        .ownFile()
                                        .readPrefix("InlineRitzParams: ");
  return s;
}

namespace {

typedef ZAM::LatticeFermion T;
typedef Handle<const LinearOperator<T>> OpHandle;

double value(const ZAM::Real& r) { return toDouble(r); }

// |A psi - lambda psi| over A's subset (|A psi| alone when zero is true).
double residualNorm(const LinearOperator<T>& A, const T& psi, double lambda, bool zero) {
  const ZAM::OrderedSubset& s = A.subset();
  // r starts without defined values. Subtraction and norm are both limited to s, so whatever the
  // sites outside the subset hold stays out of the result.
  T r;
  A(r, psi, PLUS);
  if (!zero) r[s] -= ZAM::Real(lambda) * psi;
  return std::sqrt(value(ZAM::norm2(r, s)));
}

// Divides each norm by |lambda|; a zero eigenvalue keeps its absolute norm
// (a division by zero would write inf or NaN).
ZAM::multi1d<ZAM::Real> relative(const ZAM::multi1d<ZAM::Real>& norms,
                                 const ZAM::multi1d<ZAM::Real>& lambda) {
  ZAM::multi1d<ZAM::Real> rel(norms.size());
  for (int i = 0; i < norms.size(); ++i) {
    const double l = std::fabs(value(lambda[i]));
    // A norm of 1e-6 with lambda -0.01 gives 1e-4; with lambda exactly 0 it stays 1e-6.
    rel[i] = ZAM::Real(l > 0 ? value(norms[i]) / l : value(norms[i]));
  }
  return rel;
}

ZAM::multi1d<T> gaussianVectors(int n, const ZAM::OrderedSubset& s) {
  ZAM::multi1d<T> v(n);
  for (int i = 0; i < n; ++i) {
    // The noise covers only the subset s, so the remaining sites are cleared first to keep them
    // from staying undefined.
    v[i] = ZAM::zero;
    ZAM::gaussian(v[i], s);
  }
  return v;
}

// Gives the flags as text without a trailing blank: true, false, true becomes "1 0 1".
std::string validText(const ZAM::multi1d<bool>& valid) {
  std::ostringstream os;
  for (int i = 0; i < valid.size(); ++i) os << (i ? " " : "") << (valid[i] ? 1 : 0);
  return os.str();
}

}  // namespace

// Works on one psi and one lambda throughout, so the order of the steps matters. The solver leaves
// pairs of M^dag M in them, whose residuals must be taken before fixMMev2Mev turns both arrays
// into pairs of H. The upper bound uses separate arrays and leaves the low pairs untouched until
// they are stored.
void RitzCode4DHw(OpHandle MdagM, OpHandle H, const RitzParams_t& p, ZAM::XMLWriter& xml_out,
                  EigenInfo& eigen) {
  const ZAM::OrderedSubset& s = MdagM->subset();
  // The dummy vectors take part in the solve but are neither checked nor stored. Neig 8 and Ndummy
  // 2 give 10 vectors and 10 starting values in lambda, but 8 residual norms.
  const int n_eig = p.Neig, N = p.Neig + p.Ndummy;
  ZAM::multi1d<T> psi = gaussianVectors(N, s);
  ZAM::multi1d<ZAM::Real> lambda(N);
  for (int i = 0; i < N; ++i) lambda[i] = ZAM::Real(1.0);

  int n_cg_tot = 0, n_KS = 0, n_jacob = 0;
  {
    ZAM::XMLBufferWriter solver;
    EigSpecRitzKS(*MdagM, lambda, psi, n_eig, p.Ndummy, p.Nrenorm, p.MinKSIter, p.MaxKSIter,
                  p.MaxKS, p.GammaFactor, p.MaxCG, p.RsdR, p.RsdA, p.RsdZero, p.ProjApsiP, n_cg_tot,
                  n_KS, n_jacob, solver);
    xml_out.writeXML(solver.printCurrentContext());
  }
  ZAM::write(xml_out, "lambda_Msq", lambda);

  ZAM::multi1d<ZAM::Real> check_norm(n_eig), first(n_eig);
  for (int i = 0; i < n_eig; ++i) {
    check_norm[i] = ZAM::Real(residualNorm(*MdagM, psi[i], value(lambda[i]), false));
    // relative() indexes lambda by the length of the norms, so the leading n_eig values are copied
    // into an array of matching size.
    first[i] = lambda[i];
  }
  ZAM::write(xml_out, "check_norm", check_norm);
  ZAM::write(xml_out, "check_norm_rel", relative(check_norm, first));

  ZAM::multi1d<bool> valid;
  int n_valid = 0, n_jacob_fix = 0;
  // From here on lambda holds signed eigenvalues of H instead of those of M^dag M: 0.04 there
  // corresponds to 0.2 or -0.2 here. When both signs occur, a vector for 0.04 may be a mixture of
  // the two and no eigenvector of H, which is why each pair needs a validity flag.
  fixMMev2Mev(*H, lambda, psi, n_eig, p.RsdR, p.RsdA, p.RsdZero, valid, n_valid, n_jacob_fix);

  ZAM::push(xml_out, "eigFix");
  ZAM::write(xml_out, "lambda_Hw", lambda);
  ZAM::write(xml_out, "n_valid", n_valid);
  ZAM::write(xml_out, "valid_eig", validText(valid));
  // The residuals cover all n_eig pairs, the invalid ones too; valid_eig tells them apart in the
  // output.
  for (int i = 0; i < n_eig; ++i) {
    const double l = value(lambda[i]);
    // An eigenvalue smaller in size than RsdZero counts as zero, and its residual is |H psi|
    // alone. With RsdZero 1e-3 and lambda 2e-4 the term lambda psi is dropped, yet relative()
    // still divides by 2e-4, since it makes an exception only for an exact 0.
    check_norm[i] = ZAM::Real(residualNorm(*H, psi[i], l, std::fabs(l) < value(p.RsdZero)));
    first[i] = lambda[i];
    ZARIR::cout << "lambda_lo[" << i << "] = " << l << "  check_norm[" << i
                << "] = " << value(check_norm[i]) << std::endl;
  }
  ZAM::write(xml_out, "check_norm", check_norm);
  const ZAM::multi1d<ZAM::Real> rel = relative(check_norm, first);
  for (int i = 0; i < n_eig; ++i)
    ZARIR::cout << "check_norm_rel[" << i << "] = " << value(rel[i]) << std::endl;
  ZARIR::cout << std::flush;
  ZAM::write(xml_out, "check_norm_rel", rel);
  ZAM::pop(xml_out);

  // The largest eigenvalue of M^dag M: the lowest of -M^dag M.
  ZAM::multi1d<T> high = gaussianVectors(1, s);
  high[0][s] *= ZAM::Real(1.0 / std::sqrt(value(ZAM::norm2(high[0], s))));
  const lopscl<T, ZAM::Real> negated(MdagM, ZAM::Real(-1.0));
  ZAM::multi1d<ZAM::Real> lambda_high(1);
  lambda_high[0] = ZAM::Real(1.0);
  // This fixed tolerance replaces both RsdR and RsdA for the upper bound, while the other solver
  // settings still come from the entry. The log line below repeats the number as a literal, so the
  // two must be changed together.
  const ZAM::Real hi_rsd(0.0001);
  ZAM::XMLBufferWriter high_xml;
  ZAM::push(high_xml, "LambdaHighRitz");
  int n_cg_high = 0;
  EigSpecRitzCG(negated, lambda_high, high, 1, p.Nrenorm, p.MinKSIter, p.MaxCG, hi_rsd, hi_rsd,
                p.RsdZero, p.ProjApsiP, n_cg_high, high_xml);
  ZARIR::cout << "Got Here" << std::endl << std::flush;
  // The solver returns the lowest eigenvalue of -M^dag M, so the sign is dropped and the root
  // taken to reach the scale of H: -36 becomes 6.
  const double lambda_hi = std::sqrt(std::fabs(value(lambda_high[0])));
  ZARIR::cout << "|| lambda_hi || = " << lambda_hi << " hi_Rsd_r = " << 0.0001 << std::endl;
  ZAM::pop(high_xml);
  xml_out.writeXML(high_xml.printCurrentContext());
  ZAM::push(xml_out, "Highest");
  ZAM::write(xml_out, "lambda_hi", lambda_hi);
  ZAM::pop(xml_out);

  // Only validated pairs: an invalid one is no eigenvector of H, and the
  // overlap actions would project it out as one.
  eigen.getEvalues().resize(n_valid);
  eigen.getEvectors().resize(n_valid);
  // k counts the stored pairs and closes the gaps: flags 1 0 1 put pair 0 in slot 0 and pair 2 in
  // slot 1. The arrays were sized by n_valid, which therefore has to equal the number of set
  // flags.
  for (int i = 0, k = 0; i < n_eig; ++i) {
    if (!valid[i]) continue;
    eigen.getEvalues()[k] = lambda[i];
    eigen.getEvectors()[k] = psi[i];
    ++k;
  }
  eigen.getLargest() = ZAM::Real(lambda_hi);
}

void InlineRitz::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  NamedObjectMap& map = TheNamedObjMap::Instance();

  const MeasurementRun::GaugeField& u =
      run.gaugeField(params.named_obj.gauge_id, MeasurementRun::Guard::passThrough());
  ZAM::XMLWriter& xml_out = run.xml();
  ZARIR::cout << key << ": RitzEigenHw" << std::endl;
  run.writeHead(1);

  // The entry must exist before its file and record XML can be attached, and before getData below
  // can return the reference that the solve fills in place.
  map.create<EigenInfo>(params.named_obj.eigen_id);
  {
    ZAM::XMLBufferWriter file_xml, record_xml;
    idFileXML(file_xml, "RitzEigenHw");
    write(record_xml, "RecordXML", params);
    map.get(params.named_obj.eigen_id).setFileXML(file_xml);
    map.get(params.named_obj.eigen_id).setRecordXML(record_xml);
  }

  std::istringstream fermact_text(params.param.fermact.xml);
  ZAM::XMLReader fermacttop(fermact_text);
  std::string fermact;
  try {
    // The action's name is read from the stored text because it serves as the factory key; the
    // same reader then supplies the action's parameters.
    ZAM::read(fermacttop, "/FermionAction/FermAct", fermact);
  } catch (const std::string& e) {
    fatalCaught("Error reading fermact: ", e);
  }
  ZARIR::cout << "FermAct = " << fermact << std::endl;
  std::istringstream state_text(params.stateInfo);
  ZAM::XMLReader statetop(state_text);
  ZARIR::cout << "Try the various factories" << std::endl;

  EigenInfo& eigen = map.getData<EigenInfo>(params.named_obj.eigen_id);
  try {
    Handle<WilsonTypeFermAction> S(TheWilsonTypeFermActFactory::Instance().createObject(
        fermact, fermacttop, "/FermionAction"));
    WilsonTypeFermAction::StateHandle state(S->createState(u, statetop, "/StateInfo"));
    // Both operators come from the same state, as the conversion from pairs of M^dag M to pairs of
    // H needs them to describe the same gauge field.
    const OpHandle MdagM(S->lMdagM(state));
    const OpHandle H(S->hermitianLinOp(state));
    ZAM::StopWatch swatch;
    swatch.start();
    RitzCode4DHw(MdagM, H, params.param.ritz, xml_out, eigen);
    swatch.stop();
    ZARIR::cout << "Eigenvalues/-vectors computed: time= " << swatch.getTimeInSeconds() << " secs"
                << std::endl;
  } catch (const std::string& e) {
    // The caught text is printed here because the fatal message that follows is the same for every
    // string thrown in the block, whether by the factory, the state or the solvers.
    ZARIR::cout << key << ": caught exception around quarkprop: " << e << std::endl;
    fatalCaught("Error: no fermact found");
  }
}

}  // namespace Veltra
