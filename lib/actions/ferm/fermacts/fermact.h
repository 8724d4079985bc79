// The fermion-action interfaces. An action makes fermion states from a
// gauge field (getCreateState), builds its linear operator on a state,
// hands out solvers for that operator and computes quark propagators. T is
// the fermion field, P and Q the gauge field (LinkFields). Every operation
// is const; results returned as pointers are new objects the caller takes
// over (as a rule into a Handle). No interface holds data.
//
// FermionAction<T,P,Q>
//  createState(u)            getCreateState()(u).
//  createState(u, xml, path) createState(u); the reader is not used.
//  getFermBC()               the state creator's boundary condition.
//  getCreateState()          pure.
//  qprop(state, invParam)    pure here; the propagator solver.
//  quarkProp(q_sol, xml, q_src, state, invParam, spinType, ncg_had)  pure.
//  quarkProp(q_sol, xml, q_src, t_src, j_decay, state, invParam, spinType,
//            obsvP, ncg_had)  the first form; t_src, j_decay and obsvP are
//      not used.
// FermAct4D<T,P,Q>: a four-dimensional action.
//  linOp(state)              pure.
//  lMdagM, invLinOp, invMdagM, mInvMdagM  pure.
//  qprop(state, invParam)    a FermActQprop on linOp(state) and
//      invLinOp(state, invParam), made in that order.
// DiffFermAct4D<T,P,Q>: adds nothing.
// WilsonTypeFermAct<T,P,Q> (T = LatticeFermion)
//  linOp                     pure, a DiffLinearOperator.
//  lMdagM(state)             a DiffMdagMLinOp owning a fresh linOp(state).
//  invLinOp / invMdagM(state, invParam)  the solver that the LinOp / MdagM
//      solver factory makes for invParam's key from (a reader on
//      invParam's text, its path, a fresh linOp(state)).
//  mInvMdagM(state, invParam)  the multi-shift factory's solver on
//      lMdagM(state).
//  quarkProp(...)            quarkProp4 with qprop(state, invParam).
//  hermitianLinOp(state)     pure.
//  A key the factory does not hold: its listing and text (after the
//  operator was made; it is released as the exception passes).
// UnprecWilsonTypeFermAct: linOp an UnprecLinearOperator.
// EvenOddPrecWilsonTypeFermAct: linOp an EvenOddPrecLinearOperator; qprop a
//  PrecFermActQprop (linOp first, then invLinOp).
// EvenOddPrecConstDetWilsonTypeFermAct, EvenOddPrecLogDetWilsonTypeFermAct:
//  linOp of the const-det and log-det kinds.
#ifndef VELTRA_FERMACT_H
#define VELTRA_FERMACT_H

#include <sstream>
#include <string>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/invert/syssolver_factories.h"
#include "actions/ferm/linop/eoprec_linop.h"
#include "actions/ferm/linop/linop_wrappers.h"
#include "actions/ferm/qprop/fermact_qprop.h"
#include "actions/ferm/qprop/quarkprop4_w.h"
#include "core/enum_io/enum_quarkspintype_io.h"
#include "core/handle.h"
#include "core/xml_group_reader.h"

namespace Veltra {

template <class T>
struct PropagatorOf;
template <>
struct PropagatorOf<ZAM::LatticeFermion> {
  typedef ZAM::LatticePropagator Type_t;
};
template <>
struct PropagatorOf<ZAM::LatticeStaggeredFermion> {
  typedef ZAM::LatticeStaggeredPropagator Type_t;
};

template <class T, class P, class Q>
class FermionAction {
 public:
  typedef typename PropagatorOf<T>::Type_t Prop;
  typedef Handle<FermState<T, P, Q>> StateHandle;

  virtual ~FermionAction() {}

  virtual FermState<T, P, Q>* createState(const Q& q) const { return getCreateState()(q); }
  virtual FermState<T, P, Q>* createState(const Q& q, ZAM::XMLReader&,
                                          const std::string&) const {
    return createState(q);
  }
  virtual const FermBC<T, P, Q>& getFermBC() const { return getCreateState().getBC(); }
  virtual const CreateFermState<T, P, Q>& getCreateState() const = 0;

  virtual SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const = 0;

  virtual void quarkProp(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src,
                         StateHandle state, const GroupXML_t& invParam,
                         QuarkSpinType quarkSpinType, int& ncg_had) const = 0;
  virtual void quarkProp(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src, int t_src,
                         int j_decay, StateHandle state, const GroupXML_t& invParam,
                         QuarkSpinType quarkSpinType, bool obsvP, int& ncg_had) const {
    (void)t_src;
    (void)j_decay;
    (void)obsvP;
    quarkProp(q_sol, xml_out, q_src, state, invParam, quarkSpinType, ncg_had);
  }
};

template <class T, class P, class Q>
class FermAct4D : public FermionAction<T, P, Q> {
 public:
  typedef typename FermionAction<T, P, Q>::StateHandle StateHandle;

  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override {
    Handle<const LinearOperator<T>> A(linOp(state));
    Handle<const LinOpSystemSolver<T>> solver(invLinOp(state, invParam));
    return new FermActQprop<T>(A, solver);
  }

  virtual LinearOperator<T>* linOp(StateHandle state) const = 0;
  virtual LinearOperator<T>* lMdagM(StateHandle state) const = 0;
  virtual LinOpSystemSolver<T>* invLinOp(StateHandle state, const GroupXML_t& invParam) const = 0;
  virtual MdagMSystemSolver<T>* invMdagM(StateHandle state, const GroupXML_t& invParam) const = 0;
  virtual MdagMMultiSystemSolver<T>* mInvMdagM(StateHandle state,
                                               const GroupXML_t& invParam) const = 0;
};

template <class T, class P, class Q>
class DiffFermAct4D : public FermAct4D<T, P, Q> {};

namespace fermact_detail {
// The solver that Factory makes for invParam's key on the operator A (a
// handle of the factory's operator kind).
template <class Factory, class OpHandle>
auto solverFor(const GroupXML_t& invParam, OpHandle A) {
  std::istringstream is(invParam.xml);
  ZAM::XMLReader paramtop(is);
  return Factory::Instance().createObject(invParam.id, paramtop, invParam.path, A);
}
}  // namespace fermact_detail

template <class T, class P, class Q>
class WilsonTypeFermAct : public DiffFermAct4D<T, P, Q> {
 public:
  typedef typename FermionAction<T, P, Q>::StateHandle StateHandle;
  typedef typename FermionAction<T, P, Q>::Prop Prop;

  using FermionAction<T, P, Q>::quarkProp;
  void quarkProp(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src, StateHandle state,
                 const GroupXML_t& invParam, QuarkSpinType quarkSpinType,
                 int& ncg_had) const override {
    Handle<const SystemSolver<T>> solver(this->qprop(state, invParam));
    quarkProp4(q_sol, xml_out, q_src, solver, quarkSpinType, solverRsdCG(invParam), ncg_had);
  }

  DiffLinearOperator<T, P, Q>* linOp(StateHandle state) const override = 0;
  DiffLinearOperator<T, P, Q>* lMdagM(StateHandle state) const override {
    return new DiffMdagMLinOp<T, P, Q>(Handle<const DiffLinearOperator<T, P, Q>>(linOp(state)));
  }
  LinOpSystemSolver<T>* invLinOp(StateHandle state, const GroupXML_t& invParam) const override {
    FermLinOpHandle A(linOp(state));
    return fermact_detail::solverFor<TheLinOpFermSystemSolverFactory>(invParam, A);
  }
  MdagMSystemSolver<T>* invMdagM(StateHandle state, const GroupXML_t& invParam) const override {
    FermLinOpHandle A(linOp(state));
    return fermact_detail::solverFor<TheMdagMFermSystemSolverFactory>(invParam, A);
  }
  MdagMMultiSystemSolver<T>* mInvMdagM(StateHandle state,
                                       const GroupXML_t& invParam) const override {
    FermLinOpHandle A(lMdagM(state));
    return fermact_detail::solverFor<TheMdagMFermMultiSystemSolverFactory>(invParam, A);
  }

  virtual LinearOperator<T>* hermitianLinOp(StateHandle state) const = 0;
};

template <class T, class P, class Q>
class UnprecWilsonTypeFermAct : public WilsonTypeFermAct<T, P, Q> {
 public:
  typedef typename FermionAction<T, P, Q>::StateHandle StateHandle;
  UnprecLinearOperator<T, P, Q>* linOp(StateHandle state) const override = 0;
};

template <class T, class P, class Q>
class EvenOddPrecWilsonTypeFermAct : public WilsonTypeFermAct<T, P, Q> {
 public:
  typedef typename FermionAction<T, P, Q>::StateHandle StateHandle;

  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override {
    Handle<const EvenOddPrecLinearOperator<T, P, Q>> A(linOp(state));
    Handle<const LinOpSystemSolver<T>> solver(this->invLinOp(state, invParam));
    return new PrecFermActQprop<T, P, Q>(A, solver);
  }
  EvenOddPrecLinearOperator<T, P, Q>* linOp(StateHandle state) const override = 0;
};

template <class T, class P, class Q>
class EvenOddPrecConstDetWilsonTypeFermAct : public EvenOddPrecWilsonTypeFermAct<T, P, Q> {
 public:
  typedef typename FermionAction<T, P, Q>::StateHandle StateHandle;
  EvenOddPrecConstDetLinearOperator<T, P, Q>* linOp(StateHandle state) const override = 0;
};

template <class T, class P, class Q>
class EvenOddPrecLogDetWilsonTypeFermAct : public EvenOddPrecWilsonTypeFermAct<T, P, Q> {
 public:
  typedef typename FermionAction<T, P, Q>::StateHandle StateHandle;
  EvenOddPrecLogDetLinearOperator<T, P, Q>* linOp(StateHandle state) const override = 0;
};

// The Wilson-type actions of this program: four-spin fermions on
// LinkFields.
typedef FermionAction<ZAM::LatticeFermion, LinkFields, LinkFields> WilsonFermionAction;
typedef WilsonTypeFermAct<ZAM::LatticeFermion, LinkFields, LinkFields> WilsonTypeFermAction;

}  // namespace Veltra

#endif
