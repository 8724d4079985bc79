// ContFrac5DQprop: the four-dimensional propagator solver of the even-odd
// continued-fraction overlap action (eoprec_ovlap_contfrac5d_fermact_array_w.h).
// For a source chi it solves the five-dimensional system M x = (0, ..., 0,
// gamma_5 chi) of the action's operator M (N5 = M.size() slices) through
// its Schur complement on the odd sites, by conjugate gradients on the
// normal equations (InvCG2 with RsdCG and MaxCG; numRestarts unused), the
// even sites rebuilt from the blocks, and returns the overlap propagator
// of the last slice,
//
//   psi = (2 x_(N5-1) / (1 - m_q) - chi) / (1 - m_q),
//
// that is (D(m_q)^-1 - 1) chi / (1 - m_q) for the overlap operator D(m) =
// (1 + m)/2 + (1 - m)/2 gamma_5 R(H) whose sign function R the continued
// fraction represents.
//
// ContFrac5DQprop(A, m_q, invParam)  holds the operator (a Handle) and the
//     parameters.
// operator()(psi, chi)  psi on entry is the starting guess of the odd sites
//     of the last slice (every other slice starts from zero). A solve that
//     did not converge (MaxCG iterations, or a recomputed residual that
//     misses the tolerance, invcg2.h) ends the job with "no convergence in
//     the inverter": no unconverged propagator is returned. n_count is the
//     iteration count, resid the absolute norm of the five-dimensional
//     residual |M x - (0, ..., gamma_5 chi)| over all sites.
// subset() all. Collective.
#ifndef VELTRA_CONTFRAC5D_QPROP_W_H
#define VELTRA_CONTFRAC5D_QPROP_W_H

#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/linop/linearop_array.h"
#include "actions/ferm/linop/lwldslash_base_w.h"
#include "core/handle.h"

namespace Veltra {

class ContFrac5DQprop : public SystemSolver<ZAM::LatticeFermion> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef EvenOddPrecLinearOperatorArray<T, LinkFields, LinkFields> Op;

  ContFrac5DQprop(Handle<const Op> A_, const ZAM::Real& m_q_, const SysSolverCGParams& p)
      : A(A_), m_q(m_q_), invParam(p) {}
  ~ContFrac5DQprop() override {}

  SystemSolverResults_t operator()(T& psi, const T& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const Op> A;
  ZAM::Real m_q;
  SysSolverCGParams invParam;
};

}  // namespace Veltra

#endif
