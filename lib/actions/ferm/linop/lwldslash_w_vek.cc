// The kernel-backed Wilson hopping term (see lwldslash_w_vek.h).
#include "actions/ferm/linop/lwldslash_w_vek.h"

namespace Veltra {

// Packing copies the weights into the links, so a changed anisotropy or new links take effect only
// through another create.
void VEKWilsonDslash::create(Handle<WilsonTypeFermState> state, const AnisoParam_t& aniso) {
  anisoParam = aniso;
  Handle<WilsonTypeFermBC> bc = state->getFermBC();
  if (bc.operator->() == nullptr) ZAM::fatal("VEKWilsonDslash: error: fbc is null");
  fbc = bc;
  double w[ZAM::Nd];
  anisoWeights(anisoParam, w);
  links.pack(state->getLinks(), w,
             "Unable to allocate memory for packed array in lwldslash_w_vek line 65");
}

void VEKWilsonDslash::apply(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
                            PlusMinus isign, int cb) const {
  const std::size_t half = static_cast<std::size_t>(links.halfSites());
  // Source and sink are opposite halves of the fields' own storage, 24 doubles per site. For cb =
  // 0 the sink starts at 0 and the source at 24 half.
  double* out = reinterpret_cast<double*>(chi.getF()) + 24 * half * cb;
  const double* in = reinterpret_cast<const double*>(psi.getF()) + 24 * half * (1 - cb);
  wfm_dslash(out, links.links(), in, 1 - cb, isign == PLUS ? 0 : 1);
  // This follows the kernel because it acts on the sites just written, and on those alone.
  getFermBC().modifyF(chi, ZAM::rb[cb]);
}

}  // namespace Veltra
