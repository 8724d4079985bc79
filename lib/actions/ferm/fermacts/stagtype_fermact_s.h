// The staggered action interfaces, on LatticeStaggeredFermion with the
// gauge field as LinkFields.
//
// StaggeredTypeFermAct
//  quarkProp(q_sol, xml, q_src, state, invParam, spinType, ncg_had)
//      quarkProp4 (quarkprop4_s.h) with qprop(state, invParam); the spin
//      type is ignored (one spin component).
//  linOp, lMdagM, getQuarkMass  pure.
//  invLinOp / invMdagM / mInvMdagM(state, invParam)  the solver that the
//      staggered LinOp / MdagM / multi-shift factory (syssolver_factories_s.h)
//      makes for invParam's key from (a reader on invParam's text, its
//      path, a fresh linOp(state)); none is registered, so each ends in the
//      factory's miss, a std::string that passes to the caller.
//  qprop  the four-dimensional default (FermActQprop on invLinOp).
// EvenOddStaggeredTypeFermAct
//  linOp  an EvenOddLinearOperator (pure).
//  qprop(state, invParam)  reads SysSolverCGParams from invParam (its
//      reader's errors pass to the caller) and returns a new
//      EvenOddFermActQprop on linOp(state), lMdagM(state) and
//      getQuarkMass().
#ifndef VELTRA_STAGTYPE_FERMACT_S_H
#define VELTRA_STAGTYPE_FERMACT_S_H

#include "actions/ferm/fermacts/fermact.h"
#include "actions/ferm/invert/syssolver_factories_s.h"

namespace Veltra {

typedef ZAM::LatticeStaggeredFermion StaggeredFermion_t;

class StaggeredTypeFermAct : public DiffFermAct4D<StaggeredFermion_t, LinkFields, LinkFields> {
 public:
  typedef StaggeredFermion_t T;
  typedef FermionAction<T, LinkFields, LinkFields>::StateHandle StateHandle;
  typedef FermionAction<T, LinkFields, LinkFields>::Prop Prop;

  using FermionAction<T, LinkFields, LinkFields>::quarkProp;
  void quarkProp(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src, StateHandle state,
                 const GroupXML_t& invParam, QuarkSpinType quarkSpinType,
                 int& ncg_had) const override;

  LinOpSystemSolver<T>* invLinOp(StateHandle state, const GroupXML_t& invParam) const override;
  MdagMSystemSolver<T>* invMdagM(StateHandle state, const GroupXML_t& invParam) const override;
  MdagMMultiSystemSolver<T>* mInvMdagM(StateHandle state,
                                       const GroupXML_t& invParam) const override;

  virtual double getQuarkMass() const = 0;
};

class EvenOddStaggeredTypeFermAct : public StaggeredTypeFermAct {
 public:
  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override;
  EvenOddLinearOperator<T, LinkFields, LinkFields>* linOp(StateHandle state) const override = 0;
};

}  // namespace Veltra

#endif
