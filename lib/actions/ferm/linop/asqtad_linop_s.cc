// The asqtad operators (see asqtad_linop_s.h).
#include "actions/ferm/linop/asqtad_linop_s.h"

namespace Veltra {

void AsqtadLinOp::evenEvenLinOp(T& chi, const T& psi, PlusMinus) const {
  // Only even sites are assigned; odd sites of chi keep their values.
  chi[ZAM::rb[0]] = ZAM::Real(2 * Mass_) * psi;
}
void AsqtadLinOp::oddOddLinOp(T& chi, const T& psi, PlusMinus) const {
  chi[ZAM::rb[1]] = ZAM::Real(2 * Mass_) * psi;
}
void AsqtadLinOp::evenOddLinOp(T& chi, const T& psi, PlusMinus isign) const {
  D_.apply(chi, psi, isign, 0);
}
void AsqtadLinOp::oddEvenLinOp(T& chi, const T& psi, PlusMinus isign) const {
  D_.apply(chi, psi, isign, 1);
}

void AsqtadMdagM::operator()(T& chi, const T& psi, PlusMinus isign) const {
  const double m2 = Mass_ * Mass_;
  T t1 = ZAM::zero, t2 = ZAM::zero;
  // The first hop takes even psi to odd sites, the second returns to even; both carry isign, so
  // its sign cancels in t2.
  D_.apply(t1, psi, isign, 1);
  D_.apply(t2, t1, isign, 0);
  // The cross terms of (2m - D)(2m + D) cancel; Mass 0.5 gives psi - t2.
  chi[ZAM::rb[0]] = ZAM::Real(4 * m2) * psi - t2;
}

}  // namespace Veltra
