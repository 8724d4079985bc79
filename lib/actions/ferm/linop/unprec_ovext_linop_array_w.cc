// The unpreconditioned ovext operator (see unprec_ovext_linop_array_w.h).
#include "actions/ferm/linop/unprec_ovext_linop_array_w.h"

#include "util/gauge/subset_sites.h"

namespace Veltra {

// Sets up and applies a five-dimensional operator in which slices couples the slices and D hops
// within each one. The constructor creates slices first, since its size sets the length of both
// scratch arrays. These are overwritten by each application, so one object serves one call at a
// time.
UnprecOvExtLinOpArray::UnprecOvExtLinOpArray(
    Handle<WilsonTypeFermState> state, int Npoles, const ZAM::Real& coeffP,
    const ZAM::multi1d<ZAM::Real>& resP, const ZAM::multi1d<ZAM::Real>& rootQ,
    const ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& OverMass, const ZAM::Real& Mass,
    const ZAM::Real& b5, const ZAM::Real& c5) {
  slices.create("UnprecOvExtLinOpArray", Npoles, toDouble(coeffP), NEFSlices::values(resP),
                NEFSlices::values(rootQ), NEFSlices::values(beta), toDouble(OverMass),
                toDouble(Mass), toDouble(b5), toDouble(c5));
  fbc = state->getFermBC();
  D.create(state);
  scratch1.resize(slices.size());
  scratch2.resize(slices.size());
}

void UnprecOvExtLinOpArray::operator()(A& chi, const A& psi, PlusMinus isign) const {
  const int n = size();
  const NEFSlices::Sites all = NEFSlices::allSites();
  if (isign == PLUS) {
    for (int s = 0; s < n; ++s) D(scratch1[s], psi[s], isign);
    // PLUS hops first, so one pass can form the diagonal part and add H times scratch1.
    slices.diagonalPlusHopping(chi, psi, scratch1, isign, all, false);
  } else if (isign == MINUS) {
    // The transposed product needs H^T before D^dag, so scratch2 already holds a finished term
    // that the last pass adds with weight 1.0.
    slices.apply(OvExtSlices::Hopping, scratch1, psi, isign, all);
    for (int s = 0; s < n; ++s) D(scratch2[s], scratch1[s], isign);
    slices.diagonalPlusField(chi, psi, scratch2, isign, all, 1.0);
  } else {
    ZAM::fatal("Unknown value for PLUS /MINUS: ", int(isign));
  }
  getFermBC().modifyF(chi);
}

void UnprecOvExtLinOpArray::deriv(LinkFields&, const A&, const A&, PlusMinus) const {
  ZAM::fatal("Not yet implemented ");
}

}  // namespace Veltra
