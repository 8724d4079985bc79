// The use count of the Wilson kernel, its record and the link packing
// shared by the hopping terms that run on it (see vek_dslash_env.h).
#include "actions/ferm/linop/vek_dslash_env.h"

#include <new>

namespace Veltra {
namespace VEKDslashEnv {

int refcount = 0;

void fillArg(WilsonArg& arg) {
  const ZAM::multi1d<int>& sub = ZAM::Layout::subgridLattSize();
  const ZAM::multi1d<int>& nodes = ZAM::Layout::logicalSize();
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    arg.nodeExtent[mu] = sub[mu];
    arg.wrapOnNode[mu] = nodes[mu] == 1 ? 1 : 0;
  }
}

void acquire(WilsonArg& arg) {
  if (refcount == 0) wfm_vec_init(&arg);
  ++refcount;
}

void release(WilsonArg& arg) {
  if (refcount <= 0) return;
  if (--refcount == 0) wfm_vec_end(&arg);
}

void packLinks(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const double weight[ZAM::Nd],
               double* packed) {
  if (u.size() != ZAM::Nd)
    ZAM::ZAM_error_exit("packLinks: %d link fields, expected %d", u.size(), ZAM::Nd);
  const int sites = ZAM::Layout::sitesOnNode();
  // Block k: the transposes of u_mu(k) for mu = 0..3, then those of
  // u_mu(k - mu)^dag, which are u_mu(k - mu) conjugated.
  auto put = [&](const ZAM::LatticeColorMatrix& f, double w, int slot, bool adjoint) {
    const double* m = reinterpret_cast<const double*>(f.getF());
    const double imSign = adjoint ? -1.0 : 1.0;
    for (int k = 0; k < sites; ++k) {
      const double* src = m + 18 * static_cast<size_t>(k);
      double* dst = packed + 144 * static_cast<size_t>(k) + 18 * slot;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          const int from = adjoint ? 3 * i + j : 3 * j + i;
          dst[2 * (3 * i + j)] = w * src[2 * from];
          dst[2 * (3 * i + j) + 1] = imSign * (w * src[2 * from + 1]);
        }
    }
  };
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    put(u[mu], weight[mu], mu, false);
    const ZAM::LatticeColorMatrix back = ZAM::shift(u[mu], ZAM::BACKWARD, mu);
    put(back, weight[mu], ZAM::Nd + mu, true);
  }
}

namespace {

// sitesOnNode x 1152 bytes from the layer's allocator, pool hint 1 first,
// then 0; a node that gets neither ends the job with the text failure.
double* allocatePacked(const char* failure) {
  const std::size_t bytes = static_cast<std::size_t>(ZAM::Layout::sitesOnNode()) * 1152;
  ZAM::Allocator::ZAMDefaultAllocator& a = ZAM::Allocator::theZAMAllocator::Instance();
  for (int hint : {1, 0}) {
    try {
      return static_cast<double*>(a.allocate(bytes, ZAM::Allocator::MemoryPoolHint(hint)));
    } catch (const std::bad_alloc&) {
    }
  }
  ZAM::ZAM_error_exit("%s", failure);
}

}  // namespace

void PackedLinks::pack(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                       const double weight[ZAM::Nd], const char* failure) {
  fillArg(arg);
  const bool counted = packed != nullptr;
  if (counted) ZAM::Allocator::theZAMAllocator::Instance().free(packed);
  packed = allocatePacked(failure);
  half = ZAM::Layout::sitesOnNode() / 2;
  packLinks(u, weight, packed);
  if (!counted) acquire(arg);
}

PackedLinks::~PackedLinks() {
  if (packed == nullptr) return;
  release(arg);
  ZAM::Allocator::theZAMAllocator::Instance().free(packed);
}

}  // namespace VEKDslashEnv
}  // namespace Veltra
