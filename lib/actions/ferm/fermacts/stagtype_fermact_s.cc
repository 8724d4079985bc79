// The staggered action interfaces (see stagtype_fermact_s.h).
#include "actions/ferm/fermacts/stagtype_fermact_s.h"

#include <sstream>

#include "actions/ferm/qprop/eo_fermact_qprop_s.h"
#include "actions/ferm/qprop/quarkprop4_s.h"

namespace Veltra {

// The solver comes from the virtual qprop, so a derived class changes the inversion by overriding
// that alone. The spin type is ignored, and the handle releases the solver on return.
void StaggeredTypeFermAct::quarkProp(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src,
                                     StateHandle state, const GroupXML_t& invParam,
                                     QuarkSpinType, int& ncg_had) const {
  Handle<const SystemSolver<T>> solver(this->qprop(state, invParam));
  quarkProp4(q_sol, xml_out, q_src, solver, solverRsdCG(invParam), ncg_had);
}

LinOpSystemSolver<StaggeredFermion_t>* StaggeredTypeFermAct::invLinOp(
    StateHandle state, const GroupXML_t& invParam) const {
  StaggeredLinOpHandle A(linOp(state));
  return fermact_detail::solverFor<TheLinOpStagFermSystemSolverFactory>(invParam, A);
}
MdagMSystemSolver<StaggeredFermion_t>* StaggeredTypeFermAct::invMdagM(
    StateHandle state, const GroupXML_t& invParam) const {
  // The solver receives the plain linOp although it solves with M^dag M, so passing lMdagM here
  // would apply the product twice.
  StaggeredLinOpHandle A(linOp(state));
  return fermact_detail::solverFor<TheMdagMStagFermSystemSolverFactory>(invParam, A);
}
MdagMMultiSystemSolver<StaggeredFermion_t>* StaggeredTypeFermAct::mInvMdagM(
    StateHandle state, const GroupXML_t& invParam) const {
  StaggeredLinOpHandle A(linOp(state));
  return fermact_detail::solverFor<TheMdagMStagFermMultiSystemSolverFactory>(invParam, A);
}

// No factory is consulted here: the text of invParam is read directly as CG parameters, whatever
// solver key it carries.
SystemSolver<StaggeredFermion_t>* EvenOddStaggeredTypeFermAct::qprop(
    StateHandle state, const GroupXML_t& invParam) const {
  std::istringstream is(invParam.xml);
  ZAM::XMLReader paramtop(is);
  const SysSolverCGParams params(paramtop, invParam.path);
  // M and MdagM are made from the same state and have to stay a matching pair, since the
  // propagator solver uses them together with the quark mass.
  Handle<const EvenOddLinearOperator<T, LinkFields, LinkFields>> M(linOp(state));
  Handle<const LinearOperator<T>> MdagM(lMdagM(state));
  return new EvenOddFermActQprop(M, MdagM, getQuarkMass(), params);
}

}  // namespace Veltra
