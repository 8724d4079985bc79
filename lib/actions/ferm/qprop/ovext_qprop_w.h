// The four-dimensional propagator solvers of the ovext actions: for a
// four-dimensional source chi they solve the five-dimensional ovext system
// M x = S (ovext_slices_w.h) with S zero but for its last slice, S_L = g5
// chi, and return the propagator from the last slice of the solution,
//   psi = (1/(1 - m)) ((2/(1 - m)) D_den x_L - chi),
// D_den = 2 + (b5 - c5) D_W. (With the partial fraction R of the sign
// function and the kernel H = g5 D_num D_den^-1 this is (D^-1 - 1) chi /
// (1 - m) for the overlap operator D = (1 + m)/2 + (1 - m)/2 g5 R(H): the
// pole slices eliminated, D_den x_L = ((1 - m)/2) D^-1 chi, whatever the
// weights beta.)
//
// PrecOvExt5DQprop(A, DenOp, m_q, invParam)  A the even-odd operator:
//   conjugate gradient on the normal equations of its Schur complement on
//   the odd sites (InvCG2), source S_o - D_oe A_ee^-1 S_e; the even sites
//   rebuilt as A_ee^-1 (S_e - D_eo x_o).
// OvExt5DQprop(A, DenOp, m_q, invParam)  A the unpreconditioned operator:
//   conjugate gradient on its normal equations on all sites.
// Both: DenOp applies D_den; psi on entry is the starting guess of the last
//   slice (the other slices start from 0); n_count is the iteration count
//   and resid the true residual |M x - S| of the five-dimensional system on
//   all sites (absolute), converged true. A solve that reaches MaxCG
//   iterations, or whose true normal-equation residual misses the
//   tolerance (InvCG2's check), ends the job with "no convergence in the
//   inverter" (ZAM_error_exit): no unconverged propagator is returned.
//   subset() is all. numRestarts is not used. Collective.
#ifndef VELTRA_OVEXT_QPROP_W_H
#define VELTRA_OVEXT_QPROP_W_H

#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/linop/linearop_array.h"
#include "core/handle.h"

namespace Veltra {

typedef EvenOddPrecConstDetLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields>
    OvExtEvenOddOp;

class PrecOvExt5DQprop : public SystemSolver<ZAM::LatticeFermion> {
 public:
  typedef ZAM::LatticeFermion T;
  PrecOvExt5DQprop(Handle<const OvExtEvenOddOp> A_, Handle<const LinearOperator<T>> DenOp_,
                   const ZAM::Real& m_q_, const SysSolverCGParams& invParam_)
      : A(A_), DenOp(DenOp_), m_q(m_q_), invParam(invParam_) {}
  SystemSolverResults_t operator()(T& psi, const T& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const OvExtEvenOddOp> A;
  Handle<const LinearOperator<T>> DenOp;
  ZAM::Real m_q;
  SysSolverCGParams invParam;
};

class OvExt5DQprop : public SystemSolver<ZAM::LatticeFermion> {
 public:
  typedef ZAM::LatticeFermion T;
  OvExt5DQprop(Handle<const LinearOperatorArray<T>> A_, Handle<const LinearOperator<T>> DenOp_,
               const ZAM::Real& m_q_, const SysSolverCGParams& invParam_)
      : A(A_), DenOp(DenOp_), m_q(m_q_), invParam(invParam_) {}
  SystemSolverResults_t operator()(T& psi, const T& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const LinearOperatorArray<T>> A;
  Handle<const LinearOperator<T>> DenOp;
  ZAM::Real m_q;
  SysSolverCGParams invParam;
};

}  // namespace Veltra

#endif
