// OvUnprecCF5DQprop: the four-dimensional propagator solver of the
// unpreconditioned continued-fraction overlap action. For a source chi it
// solves the five-dimensional hermitian system A x = (0, ..., 0, gamma5
// chi) by conjugate gradients on A^dag A, the caller's psi the starting
// guess of the last slice (every other slice starts from zero), and returns
// the overlap propagator psi = (2 x[N5-1]/(1 - m_q) - chi)/(1 - m_q).
//
// OvUnprecCF5DQprop(A, m_q, invParam)  A the action's hermitian operator,
//   invParam its RsdCG and MaxCG (numRestarts is not used). A quark mass of
//   1 ends the job (the result divides by 1 - m_q).
// operator()(psi, chi)  n_count the iterations; resid the absolute norm of
//   A x - (0, ..., gamma5 chi) over every slice, recomputed after the
//   solve. A solve that ends unconverged (its MaxCG iterations used, or a
//   true residual beyond the conjugate gradient's own check) ends the job
//   with "no convergence in the inverter". Collective.
// subset() all.
#ifndef VELTRA_UNPREC_OVLAP_CONTFRAC5D_QPROP_W_H
#define VELTRA_UNPREC_OVLAP_CONTFRAC5D_QPROP_W_H

#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/linop/linearop_array.h"
#include "core/handle.h"

namespace Veltra {

class OvUnprecCF5DQprop : public SystemSolver<ZAM::LatticeFermion> {
 public:
  typedef ZAM::LatticeFermion T;
  OvUnprecCF5DQprop(Handle<const LinearOperatorArray<T>> A, const ZAM::Real& m_q,
                    const SysSolverCGParams& invParam);
  ~OvUnprecCF5DQprop() override {}

  SystemSolverResults_t operator()(T& psi, const T& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const LinearOperatorArray<T>> A;
  ZAM::Real m_q;
  SysSolverCGParams invParam;
};

}  // namespace Veltra

#endif
