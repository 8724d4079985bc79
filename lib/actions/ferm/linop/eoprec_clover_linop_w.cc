// The even-odd preconditioned clover operators (see
// eoprec_clover_linop_w.h).
#include "actions/ferm/linop/eoprec_clover_linop_w.h"

#include "zam.h"

namespace Veltra {

void EvenOddPrecCloverBaseLinOp::makeComponents(Handle<WilsonTypeFermState> clovState,
                                                Handle<WilsonTypeFermState> hopState) {
  clov.create(clovState, param);
  invclov = clov;
  invclov.choles(0);
  D.create(hopState, param.anisoParam);
}

void EvenOddPrecCloverBaseLinOp::operator()(T& chi, const T& psi, PlusMinus isign) const {
  T& t = scratch;
  D.apply(t, psi, isign, 0);        // t_e = D_eo psi_o
  invclov.apply(t, t, isign, 0);    // t_e = A_ee^-1 t_e
  D.apply(chi, t, isign, 1);        // chi_o = D_oe t_e
  clov.applyAdd(chi, psi, chi, -0.25, 1);  // chi_o = A_oo psi_o - chi_o / 4
}

unsigned long EvenOddPrecCloverBaseLinOp::nFlops() const {
  return (2 * (D.nFlops() + clov.nFlops()) + 48) *
         static_cast<unsigned long>(ZAM::Layout::sitesOnNode() / 2);
}

void EvenOddPrecCloverLinOp::create(Handle<WilsonTypeFermState> fs, const CloverFermActParams& p) {
  param = p;
  makeComponents(fs, fs);
}

}  // namespace Veltra
