// The asqtad hopping term (see asqtad_dslash.h).
//
// The site pass reads each term's source through one gather table: on-node
// sites from the field, the others from the faces that one exchange per
// neighbour brings (asqtad_dslash_faces.h). A site sums its sixteen
// matrix-vector products in the order of the shift form, each product
// formed as the data-parallel layer forms it, so the two forms agree bit
// for bit and neither depends on the node grid.
#include "actions/ferm/linop/asqtad_dslash.h"

#include "actions/ferm/linop/asqtad_dslash_faces.h"
#include "simd_paths.h"
#include "staggered_sites.h"

namespace Veltra {

namespace {

typedef ZAM::LatticeStaggeredFermion::Subtype_t Vec;
static_assert(sizeof(Vec) == staggered_detail::kSiteDoubles * sizeof(double),
              "a staggered site is 3 complex doubles");

// A three-hop stays within the neighbouring node when every split
// direction's block holds at least three sites.
bool stencilFits() {
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    if (ZAM::Layout::logicalSize()[mu] > 1 && ZAM::Layout::subgridLattSize()[mu] < 3)
      return false;
  return true;
}

simd_paths::LoopSet<staggered_detail::SiteLoops> loopSet() {
  return {&staggered_detail::portableLoops(), staggered_detail::avx2Loops(),
          staggered_detail::avx512Loops()};
}

int& selectedPath() {
  static int path = loopSet().best();
  return path;
}

}  // namespace

int staggeredBestPath() { return loopSet().best(); }
int staggeredPathAvailable(int path) { return loopSet().available(path) ? 1 : 0; }
int staggeredGetPath() { return selectedPath(); }
int staggeredSetPath(int path) {
  if (!loopSet().available(path)) return -1;
  selectedPath() = path;
  return 0;
}

struct ZAMStaggeredDslash::Stencil {
  asqtad_detail::HopFaces faces;
};

ZAMStaggeredDslash::ZAMStaggeredDslash() {}
ZAMStaggeredDslash::ZAMStaggeredDslash(const Handle<AsqtadConnectStateBase>& state) {
  create(state);
}
ZAMStaggeredDslash::~ZAMStaggeredDslash() {}

void ZAMStaggeredDslash::create(const Handle<AsqtadConnectStateBase>& state) {
  state_ = state;
  stencil_.reset();
  if (stencilFits()) stencil_ = std::make_shared<const Stencil>();
}

void ZAMStaggeredDslash::apply(T& chi, const T& psi_in, PlusMinus isign, int cb) const {
  if (!stencil_) {
    applyByShifts(chi, psi_in, isign, cb);
    return;
  }
  const asqtad_detail::HopFaces& faces = stencil_->faces;

  // The pass reads psi while it writes chi: a chi that is psi gets a copy
  // to read from.
  std::unique_ptr<T> copy;
  if (&psi_in == &chi) copy.reset(new T(psi_in));
  const T& psi = copy ? *copy : psi_in;

  const double* p = reinterpret_cast<const double*>(&psi.elem(0));
  faces.start(p, cb);

  staggered_detail::Sweep w;
  w.out = reinterpret_cast<double*>(&chi.elem(0));
  w.in = p;
  w.links = state_->hoppingLinks();
  w.gather = faces.gather();
  w.face = nullptr;
  w.sitesOnNode = ZAM::Layout::sitesOnNode();
  w.negate = isign == MINUS;
  const staggered_detail::SiteLoops& loops = *loopSet().of(selectedPath());

  loops.apply(w, faces.inner(cb).data(), static_cast<int>(faces.inner(cb).size()));
  w.face = faces.finish(cb);
  loops.apply(w, faces.outer(cb).data(), static_cast<int>(faces.outer(cb).size()));
}

void ZAMStaggeredDslash::applyByShifts(T& chi, const T& psi, PlusMinus isign, int cb) const {
  const ZAM::OrderedSubset& s = ZAM::rb[cb];
  const LinkFields& fat = state_->getFatLinks();
  const LinkFields& tri = state_->getTripleLinks();
  const LinkFields& fatBack = state_->getFatLinksBack();
  const LinkFields& triBack = state_->getTripleLinksBack();

  T t1, t2, t3;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    t1 = ZAM::shift(psi, ZAM::FORWARD, mu);
    if (mu == 0)
      chi[s] = fat[mu] * t1;
    else
      chi[s] += fat[mu] * t1;
    t2 = ZAM::shift(t1, ZAM::FORWARD, mu);
    t3 = ZAM::shift(t2, ZAM::FORWARD, mu);
    chi[s] += tri[mu] * t3;
  }
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    t1 = ZAM::shift(psi, ZAM::BACKWARD, mu);
    chi[s] -= fatBack[mu] * t1;
    t2 = ZAM::shift(t1, ZAM::BACKWARD, mu);
    t3 = ZAM::shift(t2, ZAM::BACKWARD, mu);
    chi[s] -= triBack[mu] * t3;
  }
  if (isign == MINUS) chi[s] = -chi;
}

}  // namespace Veltra
