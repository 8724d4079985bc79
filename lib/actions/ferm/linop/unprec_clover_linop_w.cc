// The clover operator on all sites (see unprec_clover_linop_w.h).
#include "actions/ferm/linop/unprec_clover_linop_w.h"

#include "zam.h"

namespace Veltra {

void UnprecCloverLinOp::create(Handle<WilsonTypeFermState> fs, const CloverFermActParams& p) {
  param = p;
  clov.create(fs, param);
  D.create(fs, param.anisoParam);
}

void UnprecCloverLinOp::operator()(T& chi, const T& psi, PlusMinus isign) const {
  for (int cb = 0; cb < 2; ++cb) {
    D.apply(chi, psi, isign, cb);             // chi_cb = D psi
    clov.applyAdd(chi, psi, chi, -0.5, cb);   // chi_cb = A psi - chi_cb / 2
  }
  // Both passes ended with the BC on their checkerboard: chi is masked.
}

void UnprecCloverLinOp::deriv(LinkFields& dU, const T& chi, const T& psi, PlusMinus isign) const {
  clov.deriv(dU, chi, psi, isign);
  LinkFields t(ZAM::Nd);
  halfHoppingForce(D, t, chi, psi, isign);
  for (int mu = 0; mu < ZAM::Nd; ++mu) dU[mu] += t[mu];
  getFermBC().zero(dU);
}

unsigned long UnprecCloverLinOp::nFlops() const {
  return (D.nFlops() + clov.nFlops() + 48) * static_cast<unsigned long>(ZAM::Layout::sitesOnNode());
}

}  // namespace Veltra
