// The kernel-backed Wilson hopping term on arrays of slices (see
// lwldslash_array_vek_w.h).
#include "actions/ferm/linop/lwldslash_array_vek_w.h"

namespace Veltra {

// N5 is checked before any member changes, and the BC before the links are packed. The pointer
// tables get their length here, so create must come before apply.
void VEKWilsonDslashArray::create(Handle<WilsonTypeFermState> state, int N5_,
                                  const AnisoParam_t& aniso) {
  if (N5_ < 1) ZAM::fatal("VEKWilsonDslashArray: N5 = ", N5_, " must be at least 1");
  anisoParam = aniso;
  N5 = N5_;
  Handle<WilsonTypeFermBC> bc = state->getFermBC();
  if (bc.operator->() == nullptr) ZAM::fatal("VEKWilsonDslashArray: error: fbc is null");
  fbc = bc;
  double w[ZAM::Nd];
  anisoWeights(anisoParam, w);
  links.pack(state->getLinks(), w,
             "Could not allocate packed gauge in lwldslash_array_vek_w line 67");
  outs.assign(N5, nullptr);
  ins.assign(N5, nullptr);
  // The hopping term joins opposite checkerboards, so sink cb reads source 1 - cb. The kernel
  // takes one entry per slice, all equal here.
  for (int cb = 0; cb < 2; ++cb) sourceBoards[cb].assign(N5, 1 - cb);
}

void VEKWilsonDslashArray::apply(A& chi, const A& psi, PlusMinus isign, int cb) const {
  if (psi.size() != N5)
    ZAM::fatal("VEKWilsonDslashArray: psi has ", psi.size(), " slices, the operator ", N5);
  if (chi.size() != N5) chi.resize(N5);
  // cb selects both the pointer offsets and the sourceBoards table, so any other value would index
  // outside them.
  if (cb != 0 && cb != 1) ZAM::fatal("VEKWilsonDslashArray: checkerboard ", cb, " is not 0 or 1");
  const std::size_t half = static_cast<std::size_t>(links.halfSites());
  for (int s = 0; s < N5; ++s) {
    // A site holds 24 doubles (4 spins, 3 colours, real and imaginary part), with checkerboard 0
    // stored first. For half = 8 and cb = 1 the sink starts at double 192 and the source at 0.
    outs[s] = reinterpret_cast<double*>(chi[s].getF()) + 24 * half * cb;
    ins[s] = reinterpret_cast<const double*>(psi[s].getF()) + 24 * half * (1 - cb);
  }
  wfm_dslash_vec(N5, outs.data(), links.links(), ins.data(), sourceBoards[cb].data(),
                 isign == PLUS ? 0 : 1);
}

// Forms the same half-field offsets for one slice, but in local pointers, so the shared tables
// outs and ins stay untouched.
void VEKWilsonDslashArray::apply(T& chi, const T& psi, PlusMinus isign, int cb) const {
  const std::size_t half = static_cast<std::size_t>(links.halfSites());
  double* out = reinterpret_cast<double*>(chi.getF()) + 24 * half * cb;
  const double* in = reinterpret_cast<const double*>(psi.getF()) + 24 * half * (1 - cb);
  wfm_dslash(out, links.links(), in, 1 - cb, isign == PLUS ? 0 : 1);
}

}  // namespace Veltra
