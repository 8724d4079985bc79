// The common body of the unpreconditioned NEF-type operators (see
// unprec_neflike_linop_base_array_w.h).
#include "actions/ferm/linop/unprec_neflike_linop_base_array_w.h"

namespace Veltra {

// Splits the five-dimensional matrix into passes that mix slices, done by slices, and a hopping
// term D that acts within one slice. create must run before the other methods, because size()
// comes from slices and the work arrays get their length here. The operator and the force both
// overwrite scratch1, so one object serves one call at a time.
void UnprecNEFLikeLinOpBaseArray::create(const std::string& owner,
                                         Handle<WilsonTypeFermState> state, double WilsonMass,
                                         const std::vector<double>& b5,
                                         const std::vector<double>& c5, double m_q, int N5) {
  slices.create(owner, WilsonMass, b5, c5, m_q, N5, false);
  fbc = state->getFermBC();
  D.create(state);
  scratch1.resize(N5);
  scratch2.resize(N5);
}

void UnprecNEFLikeLinOpBaseArray::operator()(A& chi, const A& psi, PlusMinus isign) const {
  const int n = size();
  const NEFSlices::Sites all = NEFSlices::allSites();
  if (chi.size() != n) chi.resize(n);
  if (isign == PLUS) {
    slices.apply(NEFSlices::Mixing, scratch1, psi, isign, all);
    for (int s = 0; s < n; ++s) D(scratch2[s], scratch1[s], isign);
    slices.apply(NEFSlices::Diagonal, chi, psi, isign, all, &scratch2, -1.0);
  } else if (isign == MINUS) {
    // The adjoint reverses the order of the factors: D^dag acts on each slice first and the
    // transposed mixing follows, whereas PLUS mixes before it hops.
    for (int s = 0; s < n; ++s) D(scratch1[s], psi[s], isign);
    // chi = A^T psi - mid with mid = B^T D^dag psi: negate through the pass.
    slices.apply(NEFSlices::Mixing, scratch2, scratch1, isign, all);
    slices.apply(NEFSlices::Diagonal, chi, psi, isign, all, &scratch2, -1.0);
  }
  getFermBC().modifyF(chi);
}

void UnprecNEFLikeLinOpBaseArray::hoppingForce(LinkFields& dU, const A& chi, const A& psi,
                                               PlusMinus isign) const {
  zeroForce(dU);
  // dU is already zeroed here, so any other isign returns a zero force.
  if (isign != PLUS && isign != MINUS) return;
  const NEFSlices::Sites all = NEFSlices::allSites();
  // chi^dag D B psi, and chi^dag B^T D^dag psi = (B chi)^dag D^dag psi.
  slices.apply(NEFSlices::Mixing, scratch1, isign == PLUS ? psi : chi, PLUS, all);
  LinkFields slice;
  for (int s = 0; s < size(); ++s) {
    if (isign == PLUS)
      D.deriv(slice, chi[s], scratch1[s], isign);
    else
      D.deriv(slice, scratch1[s], psi[s], isign);
    dU += slice;
  }
  getFermBC().zero(dU);
}

void UnprecNEFLikeLinOpBaseArray::Dminus(T& chi, const T& psi, PlusMinus isign, int s5) const {
  T Dpsi;
  // The two calls fill checkerboards 0 and 1 of Dpsi before dminus combines it with psi. dminus
  // gets no isign because the adjoint enters only through Dpsi.
  D.apply(Dpsi, psi, isign, 0);
  D.apply(Dpsi, psi, isign, 1);
  slices.dminus(chi, psi, Dpsi, s5);
}

}  // namespace Veltra
