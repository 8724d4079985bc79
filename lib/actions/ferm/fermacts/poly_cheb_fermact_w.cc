// The Chebyshev polynomial action (see poly_cheb_fermact_w.h).
#include "actions/ferm/fermacts/poly_cheb_fermact_w.h"

#include <sstream>

#include "util/gauge/subset_sites.h"

namespace Veltra {

PolyChebFermActParams::PolyChebFermActParams(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  {
    ZAM::XMLReader pp(paramtop, "PolyParams");
    ZAM::read(pp, "degree", degree);
    ZAM::read(pp, "UpperBound", UpperBound);
    ZAM::read(pp, "LowerBound", LowerBound);
    ZAM::read(pp, "order", order);
  }
  // The polynomial needs degree >= 1 and 0 < a < b: sqrt(a / b) and the
  // divisions by b - a and b + a.
  const double lower = toDouble(LowerBound), upper = toDouble(UpperBound);
  if (!(degree >= 1))
    ZAM::fatal("PolyChebFermActParams: PolyParams/degree must be at least 1 but is ", degree);
  if (!(lower > 0))
    ZAM::fatal("PolyChebFermActParams: PolyParams/LowerBound must be above 0 but is ", lower);
  if (!(lower < upper))
    ZAM::fatal("PolyChebFermActParams: PolyParams/LowerBound ", lower,
               " must be below PolyParams/UpperBound ", upper);
  try {
    if (paramtop.count("AuxFermAct") != 1) throw std::string("No auxilliary action");
    ZAM::XMLReader aux(paramtop, "AuxFermAct");
    std::ostringstream os;
    aux.print(os);
    AuxFermAct = os.str();
  } catch (const std::string& e) {
    ZAM::fatal(PolyChebFermActEnv::name, ": Caught Exception reading params: ", e);
  }
}

PolyChebFermAct::PolyChebFermAct(Handle<CreateWilsonTypeFermState> cfs_,
                                 const PolyChebFermActParams& p)
    : cfs(cfs_),
      degree(p.degree),
      UpperBound(p.UpperBound),
      LowerBound(p.LowerBound),
      order(p.order),
      AuxFermAct(p.AuxFermAct) {
  ZARIR::cout << "Constructing PolyChebFermAct from params" << std::endl;
  std::istringstream is(AuxFermAct);
  ZAM::XMLReader fermacttop(is);
  try {
    std::string key;
    ZAM::read(fermacttop, "/AuxFermAct/FermAct", key);
    ZARIR::cout << "AuxFermAct: " << key << std::endl;
    aux = Handle<WilsonTypeFermAction>(
        TheWilsonTypeFermActFactory::Instance().createObject(key, fermacttop, "/AuxFermAct"));
  } catch (const std::string& e) {
    ZARIR::cerr << "Error reading data: " << e << std::endl;
    throw;
  }
}

PolyLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields>* PolyChebFermAct::polyLinOp(
    StateHandle state) const {
  return new lpoly(lpoly::OpHandle(aux->linOp(state)), degree, LowerBound, UpperBound);
}

DiffLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields>* PolyChebFermAct::polyPrecLinOp(
    StateHandle state) const {
  Handle<const DiffLinearOperator<T, LinkFields, LinkFields>> D(aux->linOp(state));
  Handle<const PolyLinearOperator<T, LinkFields, LinkFields>> P(polyLinOp(state));
  return new PolyPrec(D, P);
}

PolyPrecSystemSolver<ZAM::LatticeFermion>* PolyChebFermAct::invPolyPrec(
    StateHandle state, const GroupXML_t& invParam) const {
  FermLinOpHandle A(polyPrecLinOp(state));
  return fermact_detail::solverFor<ThePolyPrecFermSystemSolverFactory>(invParam, A);
}

namespace PolyChebFermActEnv {
VELTRA_KIND_NAME("POLYNOMIAL_CHEBYSHEV")
WilsonTypeFermAction* createFermAct4D(ZAM::XMLReader& xml, const std::string& path) {
  Handle<CreateWilsonTypeFermState> cfs = CreateFermStateEnv::reader(xml, path);
  const PolyChebFermActParams params(xml, path);
  return new PolyChebFermAct(cfs, params);
}
WilsonFermionAction* createFermAct(ZAM::XMLReader& xml, const std::string& path) {
  return createFermAct4D(xml, path);
}
bool registerAll() {
  return registerKindAfter<TheFermionActionFactory, TheWilsonTypeFermActFactory>(
      registered, {PolyPrecSysSolverEnv::registerAll}, name, createFermAct, createFermAct4D);
}
}  // namespace PolyChebFermActEnv

}  // namespace Veltra
