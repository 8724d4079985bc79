// The asqtad hopping term (see asqtad_dslash.h).
//
// The site pass reads each term's neighbour through the gather table of a
// map of its own (one and three hops, forward and backward, in every
// direction): sixteen maps whose faces are all in flight together. A site
// sums its sixteen matrix-vector products in the order of the shift form,
// each product formed as the data-parallel layer forms it, so the two forms
// agree bit for bit and neither depends on the node grid.
#include "actions/ferm/linop/asqtad_dslash.h"

#include <cstring>
#include <vector>

#include "simd_paths.h"
#include "staggered_sites.h"

namespace Veltra {

namespace {

using staggered_detail::kSiteDoubles;
using staggered_detail::kTerms;
typedef ZAM::LatticeStaggeredFermion::Subtype_t Vec;
static_assert(sizeof(Vec) == kSiteDoubles * sizeof(double), "a staggered site is 3 complex doubles");

// Term k: forward for k < 8, backward after; direction (k % 8) / 2; three
// hops when k is odd (the order of kernels/staggered_sites.h).
int termDir(int k) { return (k % 8) / 2; }
int termHops(int k) { return k % 2 ? 3 : 1; }
int termSign(int k) { return k < 8 ? +1 : -1; }

// The value at coord comes from coord + sign * hops e_mu.
class HopMapFunc : public ZAM::MapFunc {
 public:
  HopMapFunc(int mu, int hops) : mu_(mu), hops_(hops) {}
  ZAM::multi1d<int> operator()(const ZAM::multi1d<int>& coord, int sign) const override {
    const int L = ZAM::Layout::lattSize()[mu_];
    ZAM::multi1d<int> c = coord;
    c[mu_] = ((coord[mu_] + sign * hops_) % L + L) % L;
    return c;
  }

 private:
  int mu_, hops_;
};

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
  ZAM::Map maps[kTerms];
  std::vector<int> gather;              // kTerms entries a site
  std::vector<int> inner[2], outer[2];  // sites of rb[cb] needing no face, and the rest
};

ZAMStaggeredDslash::ZAMStaggeredDslash() {}
ZAMStaggeredDslash::ZAMStaggeredDslash(const Handle<AsqtadConnectStateBase>& state) {
  create(state);
}
ZAMStaggeredDslash::~ZAMStaggeredDslash() {}

void ZAMStaggeredDslash::create(const Handle<AsqtadConnectStateBase>& state) {
  state_ = state;
  stencil_.reset();
  if (!stencilFits()) return;

  std::shared_ptr<Stencil> st(new Stencil);
  for (int k = 0; k < kTerms; ++k) {
    const HopMapFunc hop(termDir(k), termHops(k));
    const ZAM::PackageBiDirectionalMapFunc signedHop(hop, termSign(k));
    st->maps[k].make(signedHop);
  }
  const int V = ZAM::Layout::sitesOnNode();
  st->gather.resize(static_cast<size_t>(V) * kTerms);
  for (int j = 0; j < V; ++j)
    for (int k = 0; k < kTerms; ++k)
      st->gather[static_cast<size_t>(j) * kTerms + k] =
          st->maps[k].gatherIndex()[static_cast<size_t>(j)];
  for (int cb = 0; cb < 2; ++cb) {
    const ZAM::multi1d<int>& sites = ZAM::rb[cb].siteTable();
    for (int n = 0; n < sites.size(); ++n) {
      const int j = sites[n];
      bool local = true;
      for (int k = 0; k < kTerms && local; ++k)
        local = st->gather[static_cast<size_t>(j) * kTerms + k] < V;
      (local ? st->inner[cb] : st->outer[cb]).push_back(j);
    }
  }
  stencil_ = st;
}

void ZAMStaggeredDslash::apply(T& chi, const T& psi_in, PlusMinus isign, int cb) const {
  if (!stencil_) {
    applyByShifts(chi, psi_in, isign, cb);
    return;
  }
  const Stencil& st = *stencil_;

  // The pass reads psi while it writes chi: a chi that is psi gets a copy
  // to read from.
  std::unique_ptr<T> copy;
  if (&psi_in == &chi) copy.reset(new T(psi_in));
  const T& psi = copy ? *copy : psi_in;

  const size_t S = sizeof(Vec);
  const double* p = reinterpret_cast<const double*>(&psi.elem(0));
  for (int k = 0; k < kTerms; ++k) {
    if (char* buf = st.maps[k].faceSendBuffer(S)) {
      const ZAM::multi1d<int>& send = st.maps[k].sendOffsets();
      for (int n = 0; n < send.size(); ++n)
        std::memcpy(buf + n * S, p + kSiteDoubles * send[n], S);
      st.maps[k].startFace(S);
    }
  }

  staggered_detail::Sweep w;
  w.out = reinterpret_cast<double*>(&chi.elem(0));
  w.in = p;
  w.links = state_->hoppingLinks();
  w.gather = st.gather.data();
  for (int k = 0; k < kTerms; ++k) w.face[k] = nullptr;
  w.sitesOnNode = ZAM::Layout::sitesOnNode();
  w.negate = isign == MINUS;
  const staggered_detail::SiteLoops& loops = *loopSet().of(selectedPath());

  loops.apply(w, st.inner[cb].data(), static_cast<int>(st.inner[cb].size()));
  for (int k = 0; k < kTerms; ++k)
    w.face[k] = reinterpret_cast<const double*>(st.maps[k].finishFace(S));
  loops.apply(w, st.outer[cb].data(), static_cast<int>(st.outer[cb].size()));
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
