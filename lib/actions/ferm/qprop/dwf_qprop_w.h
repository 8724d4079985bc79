// DWFQprop: the four-dimensional propagator solver of the domain-wall-like
// actions, which their qprop hands out, so that the four-dimensional
// propagator driver (quarkprop4_w.h) solves with them as with any
// four-dimensional action. It lifts a four-dimensional source into five
// dimensions, solves there and projects back.
//
// DWFQprop(S, A, PV, m_q)  S the action's five-dimensional solver (qpropT),
//     A its unpreconditioned operator at the quark mass m_q, PV the same at
//     mass 1 (Pauli-Villars); all three kept through their Handles. An m_q
//     of exactly 1 ends the job (ZAM::fatal, code 1) with "DWFQprop: the
//     quark mass must not be 1: the solution is scaled by 1/(1 - m_q)".
// operator()(psi, chi)  with F the domain-wall field transform (DwfFld) and
//     N5 = PV.size(): chi5 = PV F (chi in slice 0, zero elsewhere), so
//     slice 0 holds P- chi and slice N5-1 P+ chi before PV; psi5 = psi in
//     slice 0, zero elsewhere, is the start of the five-dimensional solve
//     S(psi5, chi5); then psi = (q[0] - chi) / (1 - m_q) on all sites, q =
//     F^-1 psi5 (q[0] = P- psi5[0] + P+ psi5[N5-1]). The result carries S's
//     n_count and converged, and as resid the five-dimensional true
//     residual |A psi5 - chi5| (absolute, one global sum over the slices).
//     Collective.
// subset()  all.
#ifndef VELTRA_DWF_QPROP_W_H
#define VELTRA_DWF_QPROP_W_H

#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/linop/linearop_array.h"
#include "core/handle.h"

namespace Veltra {

class DWFQprop : public SystemSolver<ZAM::LatticeFermion> {
 public:
  typedef ZAM::LatticeFermion T;
  DWFQprop(Handle<const SystemSolverArray<T>> S, Handle<const LinearOperatorArray<T>> A,
           Handle<const LinearOperatorArray<T>> PV, const ZAM::Real& m_q);
  ~DWFQprop() override {}

  SystemSolverResults_t operator()(T& psi, const T& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const SystemSolverArray<T>> S;
  Handle<const LinearOperatorArray<T>> A;
  Handle<const LinearOperatorArray<T>> PV;
  ZAM::Real m_q;
};

}  // namespace Veltra

#endif
