// The SLIC operator (see eoprec_slic_linop_w.h).
#include "actions/ferm/linop/eoprec_slic_linop_w.h"

#include "zam.h"

namespace Veltra {

void EvenOddPrecSLICLinOp::create(Handle<WilsonTypeFermState> fs_, const CloverFermActParams& p) {
  // Kept beyond this call: toThin casts it again for every clover force, and hoppingForce takes
  // the gauge boundary condition from it.
  fs = fs_;
  param = p;
  // The cast first: it refuses an empty handle with its message, where
  // asking the empty handle for its BC would dereference nothing.
  const Handle<SLICFermState> slic = fs_.cast<SLICFermState>();
  Handle<WilsonTypeFermBC> fbc = fs_->getFermBC();
  thinState = Handle<WilsonTypeFermState>(
      new SimpleFermState<ZAM::LatticeFermion>(fbc, slic->getThinLinks()));
  // The order of the arguments matters: the first state feeds the clover term and its inverse, the
  // second the hopping term.
  makeComponents(fs_, thinState);
}

// Chain rule through the smearing. The clover forces need it because their term is built on the
// fat links; hoppingForce skips it, as D already sits on the thin links.
void EvenOddPrecSLICLinOp::toThin(const LinkFields& f, LinkFields& dU) const {
  dU.resize(ZAM::Nd);
  fs.cast<SLICFermState>()->fatForceToThin(f, dU);
}

void EvenOddPrecSLICLinOp::derivEvenEvenLinOp(LinkFields& dU, const T& chi, const T& psi,
                                              PlusMinus isign) const {
  LinkFields f(ZAM::Nd);
  clov.deriv(f, chi, psi, isign, 0);
  toThin(f, dU);
}

void EvenOddPrecSLICLinOp::derivOddOddLinOp(LinkFields& dU, const T& chi, const T& psi,
                                            PlusMinus isign) const {
  LinkFields f(ZAM::Nd);
  clov.deriv(f, chi, psi, isign, 1);
  toThin(f, dU);
}

void EvenOddPrecSLICLinOp::derivLogDetEvenEvenLinOp(LinkFields& dU, PlusMinus isign) const {
  LinkFields f(ZAM::Nd);
  // Only checkerboard 0 has a determinant force, since the Schur complement lives on the odd sites
  // and leaves det A_ee as a separate factor.
  invclov.derivTrLn(f, isign, 0);
  toThin(f, dU);
}

void EvenOddPrecSLICLinOp::hoppingForce(LinkFields& dU, const T& chi, const T& psi,
                                        PlusMinus isign, int cb) const {
  dU.resize(ZAM::Nd);
  D.deriv(dU, chi, psi, isign, cb);
  fs->getBC().modify(dU);
  fs->getBC().zero(dU);
  // The factor is the hopping term's coefficient in M = A - D/2.
  for (int mu = 0; mu < ZAM::Nd; ++mu) dU[mu] = ZAM::Real(-0.5) * dU[mu];
}

void EvenOddPrecSLICLinOp::derivEvenOddLinOp(LinkFields& dU, const T& chi, const T& psi,
                                             PlusMinus isign) const {
  // Checkerboard 0 is the target: chi is read on even sites, psi on odd ones.
  hoppingForce(dU, chi, psi, isign, 0);
}

void EvenOddPrecSLICLinOp::derivOddEvenLinOp(LinkFields& dU, const T& chi, const T& psi,
                                             PlusMinus isign) const {
  hoppingForce(dU, chi, psi, isign, 1);
}

}  // namespace Veltra
