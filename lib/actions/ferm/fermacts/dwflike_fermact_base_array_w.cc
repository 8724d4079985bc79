// The bases of the domain-wall-like actions (see
// dwflike_fermact_base_array_w.h).
#include "actions/ferm/fermacts/dwflike_fermact_base_array_w.h"

#include <sstream>
#include <type_traits>

#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/linop/ldeltals_w.h"
#include "actions/ferm/linop/unprec_dwf4d_linop_w.h"
#include "actions/ferm/linop/unprec_ppdwf4d_linop_w.h"
#include "actions/ferm/qprop/dwf_qprop_w.h"

namespace Veltra {

namespace {

// Builds the derived objects of the domain-wall-like actions from the operators that a concrete
// action supplies. The templates here hold the logic common to the even-odd and unpreconditioned
// bases, and the member functions below mostly forward to them with *this, so virtual calls pick
// the right operators. Nothing is cached: each request makes new operators, which pass through
// Handles into the object returned or are released at the end of the call.
typedef ZAM::LatticeFermion T;
typedef FermionAction<T, LinkFields, LinkFields>::StateHandle StateHandle;

// The four-dimensional solver of either base: the action's five-dimensional
// solver with its unpreconditioned operators at m_q and at 1.
template <class Action>
SystemSolver<T>* dwfQprop(const Action& S, StateHandle state, const GroupXML_t& invParam) {
  // The solver works on the action's own operator, preconditioned or not, while the two operators
  // beside it are unpreconditioned for both bases. With Mass 0.02, A is made at 0.02 and PV at 1,
  // on the same state.
  Handle<const SystemSolverArray<T>> solver(S.qpropT(state, invParam));
  const ZAM::Real m_q = S.getQuarkMass();
  Handle<const LinearOperatorArray<T>> A(S.unprecLinOp(state, m_q));
  Handle<const LinearOperatorArray<T>> PV(S.unprecLinOp(state, ZAM::Real(1.0)));
  return new DWFQprop(solver, A, PV, S.getQuarkMass());
}

// The chiral-symmetry-breaking operator of either base: Delta-L of its
// four-dimensional operator at mass 0.
template <class Action>
LinearOperator<T>* deltaLsOf(const Action& S, StateHandle state, const GroupXML_t& invParam) {
  // The mass is fixed at 0 whatever the action's quark mass is. linOp4D is virtual, so each base
  // brings its own four-dimensional operator, which the Handle takes over.
  return new lDeltaLs(Handle<const LinearOperator<T>>(S.linOp4D(state, ZAM::Real(0.0), invParam)));
}

// D-minus of slice s5 of either base's operator at its quark mass.
template <class Action>
void dminusOf(const Action& S, T& chi, const T& psi, StateHandle state, PlusMinus isign, int s5) {
  // The pointee type is taken from linOp's declared return type, because Dminus belongs to the
  // domain-wall-like operators and the two bases return different ones. The operator lives for
  // this one call, so a loop over 16 slices builds 16 operators.
  Handle<const typename std::remove_pointer<decltype(S.linOp(state))>::type> A(S.linOp(state));
  A->Dminus(chi, psi, isign, s5);
}

// The CG parameters of the inner solves of the four-dimensional operator.
SysSolverCGParams cgParams(const GroupXML_t& invParam) {
  // The path is looked up inside the group's own text, not in the caller's input. The parameters
  // are returned by value, so the reader can end with this function.
  std::istringstream is(invParam.xml);
  ZAM::XMLReader paramtop(is);
  return SysSolverCGParams(paramtop, invParam.path);
}

}  // namespace

SystemSolver<T>* EvenOddPrecDWFermActBaseArray::qprop(StateHandle state,
                                                      const GroupXML_t& invParam) const {
  return dwfQprop(*this, state, invParam);
}

LinearOperatorArray<T>* EvenOddPrecDWFermActBaseArray::hermitianLinOp(StateHandle) const {
  // The fatal call ends the job, which is why no pointer is returned; an action that can supply
  // this operator must override the method.
  ZAM::fatal("EvenOddPrecDWFermActBaseArray::hermitianLinOp not implemented");
}

LinearOperator<T>* EvenOddPrecDWFermActBaseArray::linOp4D(StateHandle state, const ZAM::Real& m_q,
                                                          const GroupXML_t& invParam) const {
  typedef UnprecPPDWF4DLinOp<T, LinkFields, LinkFields> Op4D;
  // Reading the parameters first means that bad solver text fails before either operator has been
  // built.
  const SysSolverCGParams p = cgParams(invParam);
  // Both factors come from precLinOp and differ only in the mass, so they share the state and the
  // form of preconditioning.
  Handle<const Op4D::Op> D(precLinOp(state, m_q));
  Handle<const Op4D::Op> PV(precLinOp(state, ZAM::Real(1.0)));
  return new Op4D(D, PV, p);
}

LinearOperator<T>* EvenOddPrecDWFermActBaseArray::DeltaLs(StateHandle state,
                                                          const GroupXML_t& invParam) const {
  return deltaLsOf(*this, state, invParam);
}

void EvenOddPrecDWFermActBaseArray::Dminus(T& chi, const T& psi, StateHandle state, PlusMinus isign,
                                           int s5) const {
  dminusOf(*this, chi, psi, state, isign, s5);
}

SystemSolver<T>* UnprecDWFermActBaseArray::qprop(StateHandle state,
                                                 const GroupXML_t& invParam) const {
  return dwfQprop(*this, state, invParam);
}

LinearOperatorArray<T>* UnprecDWFermActBaseArray::hermitianLinOp(StateHandle) const {
  ZAM::fatal("UnprecDWFermActBaseArray::gamma5HermLinOp not implemented");
}

LinearOperator<T>* UnprecDWFermActBaseArray::linOp4D(StateHandle state, const ZAM::Real& m_q,
                                                     const GroupXML_t& invParam) const {
  const SysSolverCGParams p = cgParams(invParam);
  // Here the pair is unpreconditioned, and it goes into a different operator class from the
  // even-odd case; the 1.0 gives the Pauli-Villars partner of D.
  Handle<const LinearOperatorArray<T>> D(unprecLinOp(state, m_q));
  Handle<const LinearOperatorArray<T>> PV(unprecLinOp(state, ZAM::Real(1.0)));
  return new UnprecDWF4DLinOp<T>(D, PV, p);
}

LinearOperator<T>* UnprecDWFermActBaseArray::DeltaLs(StateHandle state,
                                                     const GroupXML_t& invParam) const {
  return deltaLsOf(*this, state, invParam);
}

void UnprecDWFermActBaseArray::Dminus(T& chi, const T& psi, StateHandle state, PlusMinus isign,
                                      int s5) const {
  dminusOf(*this, chi, psi, state, isign, s5);
}

}  // namespace Veltra
