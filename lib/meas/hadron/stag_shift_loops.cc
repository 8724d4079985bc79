// The portable site loop of the symmetric fermion shift and the choice
// among the loops (see stag_shift_loops.h). A loop the build left out
// (VeltraSimd.cmake defines STAGSHIFT_NO_<SET>) is null here.
#include "meas/hadron/stag_shift_loops.h"

#include "simd_paths.h"
#include "zam.h"

namespace Veltra {
namespace stag_shift_detail {

#ifdef STAGSHIFT_NO_AVX512
// Forms the symmetric covariant shift site by site on the ZAM site types, and holds the choice of
// which loop set callers get. Requests for the loops, for a path's availability and for a change
// of path all go to one selection object, so a path chosen once stays in use for later calls. The
// portable loop works on raw words viewed as sites and links, which is why their sizes are checked
// at compile time.
const Loops* avx512Loops() { return nullptr; }
#endif

namespace {

typedef ZAM::LatticeStaggeredFermion::Subtype_t Site;
typedef ZAM::LatticeColorMatrix::Subtype_t Link;
static_assert(sizeof(Site) == 6 * sizeof(double), "a staggered site is three complex words");
static_assert(sizeof(Link) == 18 * sizeof(double), "a link is nine complex words");

const Site* sites(const double* p) { return reinterpret_cast<const Site*>(p); }

void portableSubset(double* dest, const Leg* legs, int k, int V, double scale) {
  Site* q = reinterpret_cast<Site*>(dest);
  const ZAM::Real::Subtype_t half = ZAM::Real(0.5).elem();
  const ZAM::Real::Subtype_t s = ZAM::Real(scale).elem();
  for (int j = 0; j < V; ++j) {
    Site acc(ZAM::zero);
    for (int l = 0; l < k; ++l) {
      const Leg& g = legs[l];
      const Site* f = sites(g.f);
      const Link* U = reinterpret_cast<const Link*>(g.U);
      const int a = g.ahead[j];
      const int b = g.behind[j];
      // An index below V is an on-node site; from V on it counts into the received face, so with V
      // = 16 index 18 reads face entry 2. Backward face values already carry the adjoint link, so
      // only the on-node branch multiplies by it.
      const Site& ahead = a < V ? f[a] : sites(g.faceF)[a - V];
      const Site behind = b < V ? Site(adjMultiply(U[b], f[b])) : sites(g.faceB)[b - V];
      const Site step = half * (U[j] * ahead + behind);
      acc += step;
    }
    acc *= s;
    q[j] = acc;
  }
}

simd_paths::Selection<Loops>& selection() {
  static simd_paths::Selection<Loops> in_use({&portableLoops, nullptr, avx512Loops()});
  return in_use;
}

}  // namespace

const Loops portableLoops = {portableSubset};

const Loops& loops() { return selection().loops(); }
bool pathAvailable(int path) { return selection().available(path); }
bool usePath(int path) { return selection().use(path); }

}  // namespace stag_shift_detail
}  // namespace Veltra
