// The use count of the Wilson kernel, its record and the link packing
// shared by the hopping terms that run on it (see vek_dslash_env.h).
#include "actions/ferm/linop/vek_dslash_env.h"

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
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    const double w = weight[mu];
    const double* m = reinterpret_cast<const double*>(u[mu].getF());
    for (int k = 0; k < sites; ++k) {
      const double* src = m + 18 * static_cast<size_t>(k);
      double* dst = packed + 72 * static_cast<size_t>(k) + 18 * mu;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          dst[2 * (3 * i + j)] = w * src[2 * (3 * j + i)];
          dst[2 * (3 * i + j) + 1] = w * src[2 * (3 * j + i) + 1];
        }
    }
  }
}

}  // namespace VEKDslashEnv
}  // namespace Veltra
