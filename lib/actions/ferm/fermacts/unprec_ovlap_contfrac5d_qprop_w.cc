// The propagator solver of the unpreconditioned continued-fraction overlap
// action (see unprec_ovlap_contfrac5d_qprop_w.h).
#include "actions/ferm/fermacts/unprec_ovlap_contfrac5d_qprop_w.h"

#include "actions/ferm/fermacts/unprec_ovlap_contfrac5d_fermact_array_w.h"
#include "actions/ferm/invert/invcg2.h"
#include "actions/ferm/qprop/column_residual.h"
#include "actions/ferm/qprop/fermact_qprop.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

// Solves for a four-dimensional propagator by placing the source in the last of N5 slices, running
// conjugate gradients on the normal equations, and scaling the last slice of the solution back to
// four dimensions. The constructor rejects the one mass at which that scaling divides by zero.
OvUnprecCF5DQprop::OvUnprecCF5DQprop(Handle<const LinearOperatorArray<T>> A_, const ZAM::Real& m_q_,
                                     const SysSolverCGParams& invParam_)
    : A(A_), m_q(m_q_), invParam(invParam_) {
  if (toDouble(m_q) == 1)
    ZAM::fatal(
        "OvUnprecCF5DQprop: the quark mass must not be 1: the solution is scaled by "
        "1/(1 - m_q)");
}

SystemSolverResults_t OvUnprecCF5DQprop::operator()(T& psi, const T& chi) const {
  typedef ZAM::multi1d<T> Fields;
  const int N5 = A->size();
  Fields chi5(N5), psi5(N5), tmp(N5);
  chi5 = ZAM::zero;
  psi5 = ZAM::zero;
  // The guess must be copied before the solve, since psi is overwritten with the result at the
  // end.
  psi5[N5 - 1] = psi;
  chi5[N5 - 1] = ZAM::GammaConst<ZAM::Ns, 15>() * chi;

  // The normal equations A^dag A x = A^dag chi5.
  (*A)(tmp, chi5, MINUS);
  SystemSolverResults_t res = InvCG2(*A, tmp, psi5, invParam.RsdCG, invParam.MaxCG);
  // Using up MaxCG iterations counts as failure even if the solver reports convergence, so MaxCG
  // must exceed the iterations really needed.
  if (!res.converged || res.n_count == invParam.MaxCG)
    ZAM::fatal(noConvergenceText(UnprecOvlapContFrac5DFermActArrayEnv::name));

  (*A)(tmp, psi5, PLUS);
  // The solve worked on the normal equations, so tmp is reused for A x to measure the residual of
  // the original system.
  res.resid = qprop_detail::trueResidual(tmp, chi5);

  const double m = toDouble(m_q);
  // With m = 0.5 this is 2 * (4 * x - chi), where x is the last slice.
  psi = ZAM::Real(1 / (1 - m)) * (ZAM::Real(2 / (1 - m)) * psi5[N5 - 1] - chi);
  return res;
}

}  // namespace Veltra
