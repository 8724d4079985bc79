// The bases of the domain-wall-like five-dimensional actions, even-odd
// (EvenOddPrecDWFermActBaseArray) and unpreconditioned
// (UnprecDWFermActBaseArray). A concrete action gives its operators for a
// state and a quark mass (unprecLinOp, and precLinOp for the even-odd
// kind); the bases build everything else from them, afresh on every call:
//
//  linOp(state)      precLinOp / unprecLinOp at getQuarkMass().
//  linOpPV(state)    the same at mass 1 (Pauli-Villars).
//  linOp4D(state, m_q, invParam)  the four-dimensional effective operator
//      at m_q: an UnprecPPDWF4DLinOp on precLinOp(state, m_q) and
//      precLinOp(state, 1) (even-odd), or an UnprecDWF4DLinOp on the
//      unpreconditioned pair, with the SysSolverCGParams read from
//      invParam's text at its path (the reader's errors pass to the
//      caller).
//  DeltaLs(state, invParam)  an lDeltaLs on linOp4D(state, 0, invParam).
//  qprop(state, invParam)  a DWFQprop holding qpropT(state, invParam),
//      unprecLinOp(state, m_q), unprecLinOp(state, 1) and m_q =
//      getQuarkMass(), made in that order (both bases use the
//      unpreconditioned operators here).
//  hermitianLinOp(state)  ends the job (ZAM::fatal, code 1) with
//      "EvenOddPrecDWFermActBaseArray::hermitianLinOp not implemented" or
//      "UnprecDWFermActBaseArray::gamma5HermLinOp not implemented"; an
//      action may give one.
//  Dminus(chi, psi, state, isign, s5)  linOp(state)'s Dminus of slice s5.
// Collective: every node builds and applies the same objects.
#ifndef VELTRA_DWFLIKE_FERMACT_BASE_ARRAY_W_H
#define VELTRA_DWFLIKE_FERMACT_BASE_ARRAY_W_H

#include "actions/ferm/fermacts/fermact_array.h"
#include "actions/ferm/linop/eoprec_dwflike_linop_base_array_w.h"
#include "actions/ferm/linop/unprec_dwflike_linop_base_array_w.h"

namespace Veltra {

typedef UnprecDWLikeLinOpBaseArray<ZAM::LatticeFermion, LinkFields, LinkFields>
    UnprecDWLikeLinOpArray;
typedef EvenOddPrecDWLikeLinOpBaseArray<ZAM::LatticeFermion, LinkFields, LinkFields>
    EvenOddPrecDWLikeLinOpArray;

class EvenOddPrecDWFermActBaseArray : public EvenOddPrecConstDetWilsonTypeFermAct5D {
 public:
  ~EvenOddPrecDWFermActBaseArray() override {}

  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override;
  EvenOddPrecDWLikeLinOpArray* linOp(StateHandle state) const override {
    return precLinOp(state, getQuarkMass());
  }
  EvenOddPrecDWLikeLinOpArray* linOpPV(StateHandle state) const override {
    return precLinOp(state, ZAM::Real(1.0));
  }
  LinearOperatorArray<T>* hermitianLinOp(StateHandle state) const override;
  LinearOperator<T>* linOp4D(StateHandle state, const ZAM::Real& m_q,
                             const GroupXML_t& invParam) const override;
  LinearOperator<T>* DeltaLs(StateHandle state, const GroupXML_t& invParam) const override;

  virtual UnprecDWLikeLinOpArray* unprecLinOp(StateHandle state, const ZAM::Real& m_q) const = 0;
  virtual EvenOddPrecDWLikeLinOpArray* precLinOp(StateHandle state, const ZAM::Real& m_q) const = 0;

  void Dminus(T& chi, const T& psi, StateHandle state, PlusMinus isign, int s5) const;
};

class UnprecDWFermActBaseArray : public UnprecWilsonTypeFermAct5D {
 public:
  ~UnprecDWFermActBaseArray() override {}

  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override;
  UnprecDWLikeLinOpArray* linOp(StateHandle state) const override {
    return unprecLinOp(state, getQuarkMass());
  }
  UnprecDWLikeLinOpArray* linOpPV(StateHandle state) const override {
    return unprecLinOp(state, ZAM::Real(1.0));
  }
  LinearOperatorArray<T>* hermitianLinOp(StateHandle state) const override;
  LinearOperator<T>* linOp4D(StateHandle state, const ZAM::Real& m_q,
                             const GroupXML_t& invParam) const override;
  LinearOperator<T>* DeltaLs(StateHandle state, const GroupXML_t& invParam) const override;

  virtual UnprecDWLikeLinOpArray* unprecLinOp(StateHandle state, const ZAM::Real& m_q) const = 0;

  void Dminus(T& chi, const T& psi, StateHandle state, PlusMinus isign, int s5) const;
};

}  // namespace Veltra

#endif
