// The common body of the even-odd NEF-type operators (see
// eoprec_neflike_linop_base_array_w.h).
#include "actions/ferm/linop/eoprec_neflike_linop_base_array_w.h"

namespace Veltra {

// Applies a five-dimensional fermion operator in checkerboard blocks: passes over the slices act
// site by site, and the hopping term D carries fields from one checkerboard to the other. create
// must run before anything else, since it fills the slice tables, D and the scratch arrays. The
// operator, the hopping blocks and their force overwrite those shared mutable arrays, so their
// content does not outlast a call and one object cannot serve two applications at once.
void EvenOddPrecNEFLikeLinOpBaseArray::create(const std::string& owner,
                                              Handle<WilsonTypeFermState> state,
                                              double WilsonMass, const std::vector<double>& b5,
                                              const std::vector<double>& c5, double m_q,
                                              int N5) {
  // The slice tables come first, so that bad parameters are refused before D is built; size() also
  // takes its value from them.
  slices.create(owner, WilsonMass, b5, c5, m_q, N5, true);
  D.create(state, N5);
  // Zeroed once: the passes write one checkerboard, the force reads the
  // other through the hopping term's neighbours of none of its sites.
  for (A* f : {&scratch1, &scratch2, &scratch3}) {
    f->resize(N5);
    for (int s = 0; s < N5; ++s) (*f)[s] = ZAM::zero;
  }
}

void EvenOddPrecNEFLikeLinOpBaseArray::operator()(A& chi, const A& psi, PlusMinus isign) const {
  const NEFSlices::Sites even = NEFSlices::board(0), odd = NEFSlices::board(1);
  // Resizing only on a mismatch keeps what a chi of the right length already holds on the even
  // sites.
  if (chi.size() != size()) chi.resize(size());
  if (isign == PLUS) {
    // D_oe A^-1 D_eo psi = D B A^-1 D B psi.
    slices.apply(NEFSlices::Mixing, scratch1, psi, isign, odd);
    // Each scratch array serves both checkerboards: this hop fills the even sites of scratch2 from
    // the odd sites of scratch1, and the second hop fills its odd sites from the even ones.
    D.apply(scratch2, scratch1, isign, 0);
    slices.invertThenMix(scratch1, scratch3, scratch2, isign, even);
    D.apply(scratch2, scratch1, isign, 1);
    slices.apply(NEFSlices::Diagonal, chi, psi, isign, odd, &scratch2, 1.0);
  } else if (isign == MINUS) {
    // The adjoint: B^T D^dag A^-T B^T D^dag psi.
    D.apply(scratch1, psi, isign, 0);
    // Transposing B A^-1 reverses its factors, so here the mixing precedes the inverse.
    slices.mixThenInvert(scratch2, scratch3, scratch1, isign, even);
    D.apply(scratch1, scratch2, isign, 1);
    slices.diagonalMinusMix(chi, psi, scratch1, isign, odd);
  }
  getFermBC().modifyF(chi, ZAM::rb[1]);
}

void EvenOddPrecNEFLikeLinOpBaseArray::applyDiag(A& chi, const A& psi, PlusMinus isign,
                                                 int cb) const {
  slices.apply(NEFSlices::Diagonal, chi, psi, isign, NEFSlices::board(cb));
}

void EvenOddPrecNEFLikeLinOpBaseArray::applyDiagInv(A& chi, const A& psi, PlusMinus isign,
                                                    int cb) const {
  slices.invert(chi, psi, isign, NEFSlices::board(cb));
}

void EvenOddPrecNEFLikeLinOpBaseArray::applyOffDiag(A& chi, const A& psi, PlusMinus isign,
                                                    int cb) const {
  // D reads the checkerboard opposite to its target. For cb = 0 the mixing therefore runs on the
  // odd sites before the hop, while for MINUS it runs on the even sites after it.
  if (isign == PLUS) {
    slices.apply(NEFSlices::Mixing, scratch1, psi, isign, NEFSlices::board(1 - cb));
    D.apply(chi, scratch1, isign, cb);
  } else if (isign == MINUS) {
    D.apply(scratch1, psi, isign, cb);
    slices.apply(NEFSlices::Mixing, chi, scratch1, isign, NEFSlices::board(cb));
  } else if (chi.size() != size()) {
    chi.resize(size());
  }
}

void EvenOddPrecNEFLikeLinOpBaseArray::applyDerivOffDiag(LinkFields& dU, const A& chi,
                                                         const A& psi, PlusMinus isign,
                                                         int cb) const {
  // chi^dag D B psi, and chi^dag B^T D^dag psi = (B chi)^dag D^dag psi.
  if (isign == PLUS) {
    slices.apply(NEFSlices::Mixing, scratch1, psi, PLUS, NEFSlices::board(1 - cb));
    D.deriv(dU, chi, scratch1, isign, cb);
  } else if (isign == MINUS) {
    slices.apply(NEFSlices::Mixing, scratch1, chi, PLUS, NEFSlices::board(cb));
    D.deriv(dU, scratch1, psi, isign, cb);
  } else {
    zeroForce(dU);
  }
}

void EvenOddPrecNEFLikeLinOpBaseArray::Dminus(T& chi, const T& psi, PlusMinus isign,
                                              int s5) const {
  T Dpsi;
  D.apply(Dpsi, psi, isign, 0);
  // The second call completes Dpsi on the other checkerboard. The dagger sits in D alone, because
  // the rest of D_W is a real number, so dminus needs no isign.
  D.apply(Dpsi, psi, isign, 1);
  slices.dminus(chi, psi, Dpsi, s5);
}

}  // namespace Veltra
