// The four-dimensional propagator solvers of the HT continued-fraction
// actions: HtContFrac5DQprop (even-odd, "HT_CONTINUED_FRACTION_5D") and
// OvHTCFZ5DQprop (unpreconditioned), which the actions' qprop hands out.
// Both lift a four-dimensional source chi into the last slice of a
// five-dimensional one, chi5[N5-1] = den^dag gamma_5 chi (den = 2 + (b5 -
// c5) D_W, applied with MINUS; the other slices zero), solve M psi5 = chi5
// for the action's operator M by conjugate gradients on the normal
// equations (InvCG2 with RsdCG and MaxCG; numRestarts unused), and return
//
//   psi = (2 psi5[N5-1] / (1 - m_q) - chi) / (1 - m_q),
//
// which is (D_ov^-1 - 1) chi / (1 - m_q) for the overlap operator D_ov =
// (1 + m_q)/2 + (1 - m_q)/2 gamma_5 R(H) of the approximation R of the
// sign function of the HT kernel H that M's continued fraction holds.
//
// HtContFrac5DQprop(A, denom, m_q, invParam)  A the even-odd operator: the
//     solve runs on the Schur complement of the odd sites (from the
//     reduced source chi5_o - D_oe A_ee^-1 chi5_e), the even sites are
//     rebuilt from the blocks once.
// OvHTCFZ5DQprop(A, denom, m_q, invParam)  A the unpreconditioned operator,
//     the solve on all sites.
// operator()(psi, chi)  the caller's psi starts the last slice (its odd
//     sites for the even-odd solver), every other slice starts at zero. A
//     solve that did not converge (n_count = MaxCG, or a true residual of
//     the normal equations more than 10 times the tolerance) ends the job
//     through ZAM_error_exit with "no convergence in the inverter": no
//     unconverged propagator is returned. Otherwise the result carries the
//     iteration count, converged, and as resid the absolute true residual
//     |M psi5 - chi5| of the whole five-dimensional system on all sites
//     (the even-odd solver through the operator's unprecLinOp). Each call
//     allocates its five-dimensional arrays. Collective.
// subset()  all.
#ifndef VELTRA_HT_CONTFRAC5D_QPROP_W_H
#define VELTRA_HT_CONTFRAC5D_QPROP_W_H

#include "actions/ferm/fermacts/fermact_array.h"
#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/linop/linearop.h"
#include "core/handle.h"

namespace Veltra {

class HtContFrac5DQprop : public SystemSolver<ZAM::LatticeFermion> {
 public:
  typedef ZAM::LatticeFermion T;
  HtContFrac5DQprop(Handle<const EvenOddPrecLinOpArray> A_,
                    Handle<const LinearOperator<T>> denom_, const ZAM::Real& m_q_,
                    const SysSolverCGParams& invParam_)
      : A(A_), denom(denom_), m_q(m_q_), invParam(invParam_) {}
  ~HtContFrac5DQprop() override {}
  SystemSolverResults_t operator()(T& psi, const T& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const EvenOddPrecLinOpArray> A;
  Handle<const LinearOperator<T>> denom;
  ZAM::Real m_q;
  SysSolverCGParams invParam;
};

class OvHTCFZ5DQprop : public SystemSolver<ZAM::LatticeFermion> {
 public:
  typedef ZAM::LatticeFermion T;
  OvHTCFZ5DQprop(Handle<const LinearOperatorArray<T>> A_, Handle<const LinearOperator<T>> denom_,
                 const ZAM::Real& m_q_, const SysSolverCGParams& invParam_)
      : A(A_), denom(denom_), m_q(m_q_), invParam(invParam_) {}
  ~OvHTCFZ5DQprop() override {}
  SystemSolverResults_t operator()(T& psi, const T& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const LinearOperatorArray<T>> A;
  Handle<const LinearOperator<T>> denom;
  ZAM::Real m_q;
  SysSolverCGParams invParam;
};

}  // namespace Veltra

#endif
