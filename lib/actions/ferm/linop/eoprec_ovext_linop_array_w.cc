// The even-odd ovext operator (see eoprec_ovext_linop_array_w.h).
#include "actions/ferm/linop/eoprec_ovext_linop_array_w.h"

#include "util/gauge/subset_sites.h"

namespace Veltra {

// Applies a five-dimensional overlap operator on the odd sites by alternating hops between
// checkerboards with site-local passes over the slices. The constructor builds the slice tables,
// then D and the scratch arrays to the length they give. The operator and the hopping blocks share
// those mutable arrays, so calls on one object must not overlap. The flop counters are plain
// formulas in the slice count and the local volume.
EvenOddPrecOvExtLinOpArray::EvenOddPrecOvExtLinOpArray(
    Handle<WilsonTypeFermState> state, int Npoles, const ZAM::Real& coeffP,
    const ZAM::multi1d<ZAM::Real>& resP, const ZAM::multi1d<ZAM::Real>& rootQ,
    const ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& OverMass, const ZAM::Real& Mass,
    const ZAM::Real& b5, const ZAM::Real& c5) {
  slices.create("EvenOddPrecOvExtLinOpArray", Npoles, toDouble(coeffP), NEFSlices::values(resP),
                NEFSlices::values(rootQ), NEFSlices::values(beta), toDouble(OverMass),
                toDouble(Mass), toDouble(b5), toDouble(c5));
  // The slice count is known only after the tables exist: Npoles = 3 gives 2 * 3 + 1 = 7.
  const int N5 = slices.size();
  D.create(state, N5);
  // Zeroed once: every pass reads only the checkerboard written before it.
  for (A* f : {&scratch1, &scratch2}) {
    f->resize(N5);
    for (int s = 0; s < N5; ++s) (*f)[s] = ZAM::zero;
  }
}

void EvenOddPrecOvExtLinOpArray::operator()(A& chi, const A& psi, PlusMinus isign) const {
  const NEFSlices::Sites even = NEFSlices::board(0), odd = NEFSlices::board(1);
  if (isign == PLUS) {
    // D_oe A^-1 D_eo psi = H D A^-1 H D psi.
    D.apply(scratch1, psi, isign, 0);
    // H stands to the left of D in this operator, so it acts on the hopped field, on the same even
    // sites as the inverse that follows it.
    slices.hopThenInvert(scratch2, scratch1, isign, even);
    D.apply(scratch1, scratch2, isign, 1);
    slices.diagonalPlusHopping(chi, psi, scratch1, isign, odd, true);
  } else if (isign == MINUS) {
    // The adjoint: D^dag H^T A^-T D^dag H^T psi.
    slices.apply(OvExtSlices::Hopping, scratch1, psi, isign, odd);
    D.apply(scratch2, scratch1, isign, 0);
    // The adjoint reverses the factors: A^-T comes first, then H^T, and the result feeds the hop
    // back to the odd sites.
    slices.invertThenHop(scratch1, scratch2, isign, even);
    D.apply(scratch2, scratch1, isign, 1);
    // D^dag is the last factor of the adjoint, so its output needs no further slice pass and is
    // subtracted directly.
    slices.diagonalPlusField(chi, psi, scratch2, isign, odd, -1.0);
  } else {
    ZAM::fatal("Unknown value for PLUS /MINUS: ", int(isign));
  }
  getFermBC().modifyF(chi, ZAM::rb[1]);
}

void EvenOddPrecOvExtLinOpArray::applyDiag(A& chi, const A& psi, PlusMinus isign, int cb) const {
  slices.apply(OvExtSlices::Diagonal, chi, psi, isign, NEFSlices::board(cb));
}

void EvenOddPrecOvExtLinOpArray::applyDiagInv(A& chi, const A& psi, PlusMinus isign,
                                              int cb) const {
  slices.invert(chi, psi, isign, NEFSlices::board(cb));
}

void EvenOddPrecOvExtLinOpArray::applyOffDiag(A& chi, const A& psi, PlusMinus isign,
                                              int cb) const {
  if (isign == PLUS) {
    // For PLUS the hop lands on cb and H follows there; for MINUS, H^T must first prepare the
    // source sites 1 - cb that the hop reads.
    D.apply(scratch1, psi, isign, cb);
    slices.apply(OvExtSlices::Hopping, chi, scratch1, isign, NEFSlices::board(cb));
  } else if (isign == MINUS) {
    slices.apply(OvExtSlices::Hopping, scratch1, psi, isign, NEFSlices::board(1 - cb));
    // The hop writes straight into chi in this branch, so its length is set beforehand.
    if (chi.size() != size()) chi.resize(size());
    D.apply(chi, scratch1, isign, cb);
  } else {
    ZAM::fatal("Unknown value for PLUS /MINUS: ", int(isign));
  }
}

void EvenOddPrecOvExtLinOpArray::applyDerivOffDiag(LinkFields&, const A&, const A&, PlusMinus,
                                                   int) const {
  ZAM::fatal("Not yet implemented ");
}

unsigned long EvenOddPrecOvExtLinOpArray::diagonalFlops() const {
  const unsigned long Vh = ZAM::Layout::sitesOnNode() / 2;
  // For 7 slices this gives 120 * 7 - 96 = 744 per site of the half lattice. The arithmetic is
  // unsigned, so the formula needs at least one slice to stay above zero.
  return Vh * (120UL * size() - 96);
}

unsigned long EvenOddPrecOvExtLinOpArray::hoppingFlops() const {
  const unsigned long Vh = ZAM::Layout::sitesOnNode() / 2;
  return Vh * (1440UL * size() - 96);
}

unsigned long EvenOddPrecOvExtLinOpArray::evenEvenInvNFlops() const {
  const unsigned long Vh = ZAM::Layout::sitesOnNode() / 2;
  return Vh * (180UL * size() - 156);
}

unsigned long EvenOddPrecOvExtLinOpArray::nFlops() const {
  const unsigned long Vh = ZAM::Layout::sitesOnNode() / 2;
  // For 7 slices the two hopping blocks give 2 * 9984, the inverse 1104, the diagonal 744 and the
  // last term 168, in all 21984 per site of the half lattice.
  return oddEvenNFlops() + evenEvenInvNFlops() + evenOddNFlops() + oddOddNFlops() +
         24UL * size() * Vh;
}

}  // namespace Veltra
