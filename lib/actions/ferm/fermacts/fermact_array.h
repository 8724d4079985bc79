// The five-dimensional fermion-action interfaces. A five-dimensional action
// works on arrays of N5 four-spin fermion fields (slice s the fifth
// coordinate); for a fermion state it hands out its five-dimensional
// operators, the solvers on them, and the four-dimensional operators and
// propagator solvers derived from them. Every operation is const; results
// returned as pointers are new objects the caller takes over (as a rule into
// a Handle), and nothing is cached: each request builds afresh.
//
// FermAct5D (a WilsonFermionAction, fermact.h)
//  getQuarkMass(), size()      pure: the quark mass m_q and N5.
//  linOp(state)                pure: the operator at m_q.
//  lMdagM(state), linOpPV(state)  pure: M^dag M and the Pauli-Villars
//                              operator.
//  invLinOp, invMdagM, invLinOpPV, invMdagMPV, mInvMdagM, mInvMdagMPV
//                              (state, invParam)  pure: the array solvers
//                              (LinOp, MdagM and multi-shift kinds).
//  qpropT(state, invParam)     the five-dimensional propagator solver: a
//      FermAct5DQprop on linOp(state) and invLinOp(state, invParam), made
//      in that order.
// DiffFermAct5D: adds nothing.
// WilsonTypeFermAct5D
//  lMdagM(state)               a DiffMdagMLinOpArray holding linOp(state).
//  invLinOp / invMdagM(state, invParam)  the product of the LinOp / MdagM
//      array solver factory for invParam's key, made from (a reader on
//      invParam's text, its path, a fresh linOp(state)); invLinOpPV /
//      invMdagMPV the same on linOpPV(state).
//  mInvMdagM(state, invParam)  the multi-shift array factory's product on
//      lMdagM(state); mInvMdagMPV on an MdagMLinOpArray over linOpPV(state).
//  quarkProp(7 arguments)      quarkProp4 with qprop(state, invParam).
//  hermitianLinOp(state), linOp4D(state, m_q, invParam),
//  DeltaLs(state, invParam)    pure: a hermitian form of the operator, the
//      four-dimensional effective operator at mass m_q and the chiral-
//      symmetry-breaking operator.
//  providesDeltaLs()           whether linOp4D and DeltaLs build an operator
//      (true unless the action overrides it): a caller that needs them
//      (MRES) asks first, since the actions without them end the job.
//  A solver key a factory does not hold: the factory's listing and its
//  text exception.
// EvenOddPrecWilsonTypeFermAct5D: linOp an even-odd operator; qpropT a
//  PrecFermAct5DQprop on linOp(state) and invLinOp(state, invParam).
// EvenOddPrecConstDetWilsonTypeFermAct5D, UnprecWilsonTypeFermAct5D: the
//  kinds of the even-odd actions with link-independent diagonal blocks and
//  of the unpreconditioned ones.
// Building and applying is collective: every node makes the same calls.
#ifndef VELTRA_FERMACT_ARRAY_H
#define VELTRA_FERMACT_ARRAY_H

#include <sstream>

#include "actions/ferm/fermacts/fermact.h"
#include "actions/ferm/linop/linearop_array.h"
#include "actions/ferm/linop/linop_wrappers.h"

namespace Veltra {

typedef DiffLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields> DiffLinOpArray;
typedef EvenOddPrecLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields>
    EvenOddPrecLinOpArray;
typedef EvenOddPrecConstDetLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields>
    EvenOddPrecConstDetLinOpArray;
typedef UnprecLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields> UnprecLinOpArray;

class FermAct5D : public WilsonFermionAction {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> Fields;

  ~FermAct5D() override {}

  virtual ZAM::Real getQuarkMass() const = 0;
  virtual int size() const = 0;
  virtual DiffLinOpArray* linOp(StateHandle state) const = 0;
  virtual DiffLinOpArray* lMdagM(StateHandle state) const = 0;
  virtual DiffLinOpArray* linOpPV(StateHandle state) const = 0;
  virtual LinOpSystemSolverArray<T>* invLinOp(StateHandle state,
                                              const GroupXML_t& invParam) const = 0;
  virtual MdagMSystemSolverArray<T>* invMdagM(StateHandle state,
                                              const GroupXML_t& invParam) const = 0;
  virtual LinOpSystemSolverArray<T>* invLinOpPV(StateHandle state,
                                                const GroupXML_t& invParam) const = 0;
  virtual MdagMSystemSolverArray<T>* invMdagMPV(StateHandle state,
                                                const GroupXML_t& invParam) const = 0;
  virtual MdagMMultiSystemSolverArray<T>* mInvMdagM(StateHandle state,
                                                    const GroupXML_t& invParam) const = 0;
  virtual MdagMMultiSystemSolverArray<T>* mInvMdagMPV(StateHandle state,
                                                      const GroupXML_t& invParam) const = 0;
  virtual SystemSolverArray<T>* qpropT(StateHandle state, const GroupXML_t& invParam) const {
    Handle<const LinearOperatorArray<T>> A(linOp(state));
    Handle<const LinOpSystemSolverArray<T>> solver(invLinOp(state, invParam));
    return new FermAct5DQprop<T>(A, solver);
  }
};

class DiffFermAct5D : public FermAct5D {};

namespace fermact_array_detail {
// The product of Factory for invParam's key on the new array operator A,
// which the solver then holds (released when the factory throws).
template <class Factory>
auto solverOn(const GroupXML_t& invParam, const LinearOperatorArray<ZAM::LatticeFermion>* A) {
  FermLinOpArrayHandle op(A);
  std::istringstream is(invParam.xml);
  ZAM::XMLReader paramtop(is);
  return Factory::Instance().createObject(invParam.id, paramtop, invParam.path, op);
}
}  // namespace fermact_array_detail

class WilsonTypeFermAct5D : public DiffFermAct5D {
 public:
  using FermionAction::quarkProp;
  void quarkProp(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src, StateHandle state,
                 const GroupXML_t& invParam, QuarkSpinType quarkSpinType,
                 int& ncg_had) const override {
    Handle<const SystemSolver<T>> solver(this->qprop(state, invParam));
    quarkProp4(q_sol, xml_out, q_src, solver, quarkSpinType, solverRsdCG(invParam), ncg_had);
  }

  DiffLinOpArray* lMdagM(StateHandle state) const override {
    return new DiffMdagMLinOpArray<T, LinkFields, LinkFields>(
        Handle<const DiffLinOpArray>(linOp(state)));
  }
  LinOpSystemSolverArray<T>* invLinOp(StateHandle state,
                                      const GroupXML_t& invParam) const override {
    return fermact_array_detail::solverOn<TheLinOpFermSystemSolverArrayFactory>(invParam,
                                                                                linOp(state));
  }
  MdagMSystemSolverArray<T>* invMdagM(StateHandle state,
                                      const GroupXML_t& invParam) const override {
    return fermact_array_detail::solverOn<TheMdagMFermSystemSolverArrayFactory>(invParam,
                                                                                linOp(state));
  }
  LinOpSystemSolverArray<T>* invLinOpPV(StateHandle state,
                                        const GroupXML_t& invParam) const override {
    return fermact_array_detail::solverOn<TheLinOpFermSystemSolverArrayFactory>(invParam,
                                                                                linOpPV(state));
  }
  MdagMSystemSolverArray<T>* invMdagMPV(StateHandle state,
                                        const GroupXML_t& invParam) const override {
    return fermact_array_detail::solverOn<TheMdagMFermSystemSolverArrayFactory>(invParam,
                                                                                linOpPV(state));
  }
  MdagMMultiSystemSolverArray<T>* mInvMdagM(StateHandle state,
                                            const GroupXML_t& invParam) const override {
    return fermact_array_detail::solverOn<TheMdagMFermMultiSystemSolverArrayFactory>(invParam,
                                                                                     lMdagM(state));
  }
  MdagMMultiSystemSolverArray<T>* mInvMdagMPV(StateHandle state,
                                              const GroupXML_t& invParam) const override {
    return fermact_array_detail::solverOn<TheMdagMFermMultiSystemSolverArrayFactory>(
        invParam, new MdagMLinOpArray<T>(FermLinOpArrayHandle(linOpPV(state))));
  }

  virtual LinearOperatorArray<T>* hermitianLinOp(StateHandle state) const = 0;
  virtual LinearOperator<T>* linOp4D(StateHandle state, const ZAM::Real& m_q,
                                     const GroupXML_t& invParam) const = 0;
  virtual LinearOperator<T>* DeltaLs(StateHandle state, const GroupXML_t& invParam) const = 0;
  virtual bool providesDeltaLs() const { return true; }
};

class EvenOddPrecWilsonTypeFermAct5D : public WilsonTypeFermAct5D {
 public:
  EvenOddPrecLinOpArray* linOp(StateHandle state) const override = 0;
  SystemSolverArray<T>* qpropT(StateHandle state, const GroupXML_t& invParam) const override {
    Handle<const EvenOddPrecLinOpArray> A(linOp(state));
    Handle<const LinOpSystemSolverArray<T>> solver(invLinOp(state, invParam));
    return new PrecFermAct5DQprop<T, LinkFields, LinkFields>(A, solver);
  }
};

class EvenOddPrecConstDetWilsonTypeFermAct5D : public EvenOddPrecWilsonTypeFermAct5D {
 public:
  EvenOddPrecConstDetLinOpArray* linOp(StateHandle state) const override = 0;
};

class UnprecWilsonTypeFermAct5D : public WilsonTypeFermAct5D {
 public:
  UnprecLinOpArray* linOp(StateHandle state) const override = 0;
};

}  // namespace Veltra

#endif
