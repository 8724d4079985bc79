// The Chebyshev polynomial action (see poly_cheb_fermact_w.h).
#include "actions/ferm/fermacts/poly_cheb_fermact_w.h"

#include <sstream>

#include "actions/ferm/fermacts/aux_fermact.h"
#include "core/caught_error.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

// The polynomial needs degree >= 1 and 0 < a < b: sqrt(a / b) and the
// divisions by b - a and b + a.
const RecordLayout<PolyChebFermActParams::PolyParams_t>&
PolyChebFermActParams::PolyParams_t::layout() {
  using P = PolyParams_t;
  // Each check stands directly behind the member it tests, while the comparison of the two bounds
  // waits for the closing step, when both have been read.
  static const RecordLayout<P> l =
      RecordLayout<P>("PolyChebFermActParams::PolyParams_t")
          .member("degree", &P::degree)
          .check(checks::refuse<int>(
              [](int degree) { return !(degree >= 1); },
              [](const std::string&, const std::string&, int degree) {
                return ZAM::fatal_detail::text(
                    "PolyChebFermActParams: PolyParams/degree must be at least 1 but is ", degree);
              }))
          .member("UpperBound", &P::UpperBound)
          .member("LowerBound", &P::LowerBound)
          .check(checks::refuse<ZAM::Real>(
              [](const ZAM::Real& lower) { return !(toDouble(lower) > 0); },
              [](const std::string&, const std::string&, const ZAM::Real& lower) {
                // The test is written as a negated "above 0", so a NaN is refused along with 0 and
                // negative values.
                return ZAM::fatal_detail::text(
                    "PolyChebFermActParams: PolyParams/LowerBound must be above 0 but is ",
                    toDouble(lower));
              }))
          .member("order", &P::order)
          .finally([](P& p) {
            const double lower = toDouble(p.LowerBound), upper = toDouble(p.UpperBound);
            // Equal bounds are refused too: with 0.5 and 0.5 the test 0.5 < 0.5 fails and the job
            // ends, since b - a would be 0 as a divisor.
            if (!(lower < upper))
              ZAM::fatal("PolyChebFermActParams: PolyParams/LowerBound ", lower,
                         " must be below PolyParams/UpperBound ", upper);
          });
  return l;
}

const RecordLayout<PolyChebFermActParams>& PolyChebFermActParams::layout() {
  using P = PolyChebFermActParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("PolyChebFermActParams")
          .member("PolyParams", &P::poly)
          .step(
              [](ZAM::XMLReader& xml, P& p, int version) {
                // The try block covers the auxiliary group alone, and only errors thrown as text;
                // PolyParams is read by the member before it, outside this handler.
                try {
                  AuxFermActEntry<P>::read(xml, p, version);
                } catch (const std::string& e) {
                  fatalCaught(PolyChebFermActEnv::name, ": Caught Exception reading params: ", e);
                }
              },
              AuxFermActEntry<P>::write);
  return l;
}

// The polynomial settings are copied first and aux stays unset until the body has made the
// auxiliary action, on which every operator method here relies.
PolyChebFermAct::PolyChebFermAct(Handle<CreateWilsonTypeFermState> cfs_,
                                 const PolyChebFermActParams& p)
    : cfs(cfs_),
      degree(p.poly.degree),
      UpperBound(p.poly.UpperBound),
      LowerBound(p.poly.LowerBound),
      order(p.poly.order),
      AuxFermAct(p.AuxFermAct) {
  ZARIR::cout << "Constructing PolyChebFermAct from params" << std::endl;
  // The stored group is parsed again as a document of its own with AuxFermAct as its root, which
  // is why the paths below are absolute and do not depend on where the group stood in the input.
  std::istringstream is(AuxFermAct);
  ZAM::XMLReader fermacttop(is);
  try {
    std::string key;
    ZAM::read(fermacttop, "/AuxFermAct/FermAct", key);
    ZARIR::cout << "AuxFermAct: " << key << std::endl;
    // The key picks the kind of action, and the same reader is handed on so that the chosen kind
    // reads its own parameters from the group.
    aux = Handle<WilsonTypeFermAction>(
        TheWilsonTypeFermActFactory::Instance().createObject(key, fermacttop, "/AuxFermAct"));
  } catch (const std::string& e) {
    ZARIR::cerr << "Error reading data: " << e << std::endl;
    // The bare throw passes on the original exception; as the constructor has not finished, no
    // half-built action reaches the caller.
    throw;
  }
}

// The bounds go in as lower, then upper, the reverse of their order in the record. Both are of
// type Real, so the compiler would not notice a swap.
PolyLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields>* PolyChebFermAct::polyLinOp(
    StateHandle state) const {
  return new lpoly(lpoly::OpHandle(aux->linOp(state)), degree, LowerBound, UpperBound);
}

// The auxiliary linOp is called twice for one state, once here for D and once inside polyLinOp for
// the polynomial. Both calls must get the same state, or P would approximate the inverse of a
// different operator.
DiffLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields>* PolyChebFermAct::polyPrecLinOp(
    StateHandle state) const {
  Handle<const DiffLinearOperator<T, LinkFields, LinkFields>> D(aux->linOp(state));
  Handle<const PolyLinearOperator<T, LinkFields, LinkFields>> P(polyLinOp(state));
  return new PolyPrec(D, P);
}

// The solver is built on the product operator, not on D itself, and its key is looked up in the
// polynomial-preconditioned factory, so invParam must name a solver registered there.
PolyPrecSystemSolver<ZAM::LatticeFermion>* PolyChebFermAct::invPolyPrec(
    StateHandle state, const GroupXML_t& invParam) const {
  FermLinOpHandle A(polyPrecLinOp(state));
  return fermact_detail::solverFor<ThePolyPrecFermSystemSolverFactory>(invParam, A);
}

namespace PolyChebFermActEnv {
VELTRA_KIND_NAME("POLYNOMIAL_CHEBYSHEV")
WilsonTypeFermAction* createFermAct4D(ZAM::XMLReader& xml, const std::string& path) {
  // The state creator and the parameters come from the same group, the creator first, so an error
  // in its part shows up before PolyParams is looked at.
  Handle<CreateWilsonTypeFermState> cfs = CreateFermStateEnv::reader(xml, path);
  const PolyChebFermActParams params(xml, path);
  return new PolyChebFermAct(cfs, params);
}
// Both factories share one construction path; only the returned pointer type is widened here.
WilsonFermionAction* createFermAct(ZAM::XMLReader& xml, const std::string& path) {
  return createFermAct4D(xml, path);
}
bool registerAll() {
  // The solver registration is passed along as a prerequisite because invPolyPrec looks its
  // solvers up by key. Being entered in the Wilson-type factory, which the constructor also
  // queries, this action can itself be named as an auxiliary action.
  return registerKindAfter<TheFermionActionFactory, TheWilsonTypeFermActFactory>(
      registered, {PolyPrecSysSolverEnv::registerAll}, name, createFermAct, createFermAct4D);
}
}  // namespace PolyChebFermActEnv

}  // namespace Veltra
