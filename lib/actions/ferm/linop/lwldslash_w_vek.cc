// The kernel-backed Wilson hopping term (see lwldslash_w_vek.h).
#include "actions/ferm/linop/lwldslash_w_vek.h"

#include <new>

namespace Veltra {

namespace {

// sitesOnNode x 576 bytes from the layer's allocator, pool hint 1 first,
// then 0; a node that gets neither ends the job.
double* allocatePacked() {
  const std::size_t bytes = static_cast<std::size_t>(ZAM::Layout::sitesOnNode()) * 576;
  ZAM::Allocator::ZAMDefaultAllocator& a = ZAM::Allocator::theZAMAllocator::Instance();
  for (int hint : {1, 0}) {
    try {
      return static_cast<double*>(a.allocate(bytes, ZAM::Allocator::MemoryPoolHint(hint)));
    } catch (const std::bad_alloc&) {
    }
  }
  ZAM::ZAM_error_exit("Unable to allocate memory for packed array in lwldslash_w_vek line 65");
}

}  // namespace

void VEKWilsonDslash::create(Handle<WilsonTypeFermState> state, const AnisoParam_t& aniso) {
  anisoParam = aniso;
  Handle<WilsonTypeFermBC> bc = state->getFermBC();
  if (bc.operator->() == nullptr) ZAM::fatal("VEKWilsonDslash: error: fbc is null");
  fbc = bc;
  double w[ZAM::Nd];
  anisoWeights(anisoParam, w);
  VEKDslashEnv::fillArg(kitArg);
  const bool counted = packedLinks != nullptr;
  if (counted) ZAM::Allocator::theZAMAllocator::Instance().free(packedLinks);
  packedLinks = allocatePacked();
  halfSites = ZAM::Layout::sitesOnNode() / 2;
  VEKDslashEnv::packLinks(state->getLinks(), w, packedLinks);
  if (!counted) VEKDslashEnv::acquire(kitArg);
}

VEKWilsonDslash::~VEKWilsonDslash() {
  if (packedLinks == nullptr) return;
  VEKDslashEnv::release(kitArg);
  ZAM::Allocator::theZAMAllocator::Instance().free(packedLinks);
}

void VEKWilsonDslash::apply(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
                            PlusMinus isign, int cb) const {
  const std::size_t half = static_cast<std::size_t>(halfSites);
  double* out = reinterpret_cast<double*>(chi.getF()) + 24 * half * cb;
  const double* in = reinterpret_cast<const double*>(psi.getF()) + 24 * half * (1 - cb);
  wfm_dslash(out, packedLinks, in, 1 - cb, isign == PLUS ? 0 : 1);
  getFermBC().modifyF(chi, ZAM::rb[cb]);
}

}  // namespace Veltra
