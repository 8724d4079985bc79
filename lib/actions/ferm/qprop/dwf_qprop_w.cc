// The four-dimensional propagator solver of the domain-wall-like actions
// (see dwf_qprop_w.h).
#include "actions/ferm/qprop/dwf_qprop_w.h"

#include "actions/ferm/linop/dwffld_w.h"
#include "actions/ferm/qprop/fermact_qprop.h"

namespace Veltra {

DWFQprop::DWFQprop(Handle<const SystemSolverArray<T>> S_, Handle<const LinearOperatorArray<T>> A_,
                   Handle<const LinearOperatorArray<T>> PV_, const ZAM::Real& m_q_)
    : S(S_), A(A_), PV(PV_), m_q(m_q_) {
  if (m_q.elem().elem().elem().elem() == 1)
    ZAM::fatal("DWFQprop: the quark mass must not be 1: the solution is scaled by 1/(1 - m_q)");
}

SystemSolverResults_t DWFQprop::operator()(T& psi, const T& chi) const {
  typedef ZAM::multi1d<T> Fields;
  const int N5 = PV->size();

  // The five-dimensional source: PV F (chi in slice 0).
  Fields t(N5);
  t = ZAM::zero;
  t[0] = chi;
  Fields u5;
  DwfFld(u5, t, PLUS);
  Fields chi5(N5);
  (*PV)(chi5, u5, PLUS);

  // The start: psi in slice 0.
  Fields psi5(N5);
  psi5 = ZAM::zero;
  psi5[0] = psi;
  SystemSolverResults_t res = (*S)(psi5, chi5);

  // The true residual of the five-dimensional system.
  Fields w(N5);
  (*A)(w, psi5, PLUS);
  res.resid = qprop_detail::trueResidual(w, chi5);

  // Back to four dimensions: the subtracted propagator over 1 - m_q.
  Fields q;
  DwfFld(q, psi5, MINUS);
  const ZAM::Real f(1 / (1 - m_q.elem().elem().elem().elem()));
  psi = f * (q[0] - chi);
  return res;
}

}  // namespace Veltra
