// The even-odd staggered solver (see eo_fermact_qprop_s.h).
#include "actions/ferm/qprop/eo_fermact_qprop_s.h"

#include <cmath>

#include "actions/ferm/invert/invcg1.h"
#include "actions/ferm/qprop/column_residual.h"
#include "actions/ferm/qprop/fermact_qprop.h"

namespace Veltra {

SystemSolverResults_t EvenOddFermActQprop::operator()(T& psi, const T& chi) const {
  const ZAM::OrderedSubset& even = ZAM::rb[0];
  const ZAM::OrderedSubset& odd = ZAM::rb[1];
  T t1 = ZAM::zero, t2 = ZAM::zero, t3 = ZAM::zero;

  M_->evenEvenLinOp(t1, chi, PLUS);
  M_->evenOddLinOp(t3, chi, MINUS);
  t1[even] += t3;

  SystemSolverResults_t res = InvCG1(*MdagM_, t1, psi, params_.RsdCG, params_.MaxCG);
  // InvCG1's residual is recomputed from the solution: the even system is
  // solved when it is within ten times the tolerance (NaN fails).
  const double rsd = params_.RsdCG.elem().elem().elem().elem();
  const double target = std::sqrt(ZAM::norm2(t1, even).elem().elem().elem().elem());
  const double even_resid = res.resid.elem().elem().elem().elem();
  if (!res.converged || !(even_resid <= 10 * rsd * target))
    ZAM::fatal(noConvergenceText(""));

  const ZAM::Real f(1 / (2 * Mass_));
  M_->oddEvenLinOp(t2, psi, PLUS);
  psi[odd] = f * chi - f * t2;

  T r;
  (*M_)(r, psi, PLUS);
  res.resid = qprop_detail::trueResidual(r, chi);
  res.converged = true;
  return res;
}

}  // namespace Veltra
