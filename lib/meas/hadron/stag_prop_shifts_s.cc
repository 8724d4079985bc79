// Hypercube offsets and the plain and covariant shifts (see
// stag_prop_shifts_s.h).
#include "meas/hadron/stag_prop_shifts_s.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "meas/hadron/stag_shift_loops.h"
#include "meas/smear/displacement.h"

namespace Veltra {

namespace {

void checkDelta(const ZAM::multi1d<int>& delta) {
  if (delta.size() != ZAM::Nd)
    ZAM::fatal("Delta has to have Nd elements as opposed to ", delta.size());
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    if (delta[mu] != 0 && delta[mu] != 1)
      ZAM::fatal("Delta must be made up of either zeros or ones. Element ", mu, " has value ",
                 delta[mu]);
}

// One step of the covariant shift along mu: the forward one-link
// displacement, or with sym the mean of the forward and backward ones.
template <class T>
T covariantStep(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const T& f, int mu, bool sym) {
  T A = f;
  displacement(u, A, 1, mu);
  if (!sym) return A;
  T B = f;
  displacement(u, B, -1, mu);
  A += B;
  A *= ZAM::Real(0.5);
  return A;
}

void checkLinks(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  if (u.size() != ZAM::Nd)
    ZAM::fatal("shiftDeltaPropCov: the gauge field has ", u.size(), " directions, not ", ZAM::Nd);
}

std::vector<int> directionsOf(const ZAM::multi1d<int>& delta) {
  std::vector<int> dirs;
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    if (delta[mu] == 1) dirs.push_back(mu);
  return dirs;
}

// The mean over the n! orders of the shifted directions, by subsets: with
// R(A) the mean over the orders of the directions in A (the first applied
// first), the orders that end with nu give R(A) = (1/|A|) sum over nu in A
// of step_nu R(A - nu). Each subset is formed once from the one-smaller
// ones, n 2^(n-1) steps instead of n n!. The subsets of odd size live in
// `odd`, those of even size in `even`, each at its rank among the subsets
// of its size, so forming one size overwrites only the size two below.
// form(dest, size, from, mus, k) sets dest to (1/size) times the sum over
// l < k of step_mus[l] *from[l], added in increasing l; visit(mask, R) sees
// each subset once formed (mask over the positions in dirs).
template <class T, class Form, class Visit>
const T& formSubsets(const std::vector<int>& dirs, const T& src, std::vector<T>& odd,
                     std::vector<T>& even, Form form, Visit visit) {
  const int n = static_cast<int>(dirs.size());
  if (n == 0) return src;
  const int full = (1 << n) - 1;
  std::vector<int> rank(static_cast<size_t>(full + 1));
  std::vector<int> ofSize(static_cast<size_t>(n + 1), 0);
  for (int mask = 0; mask <= full; ++mask)
    rank[static_cast<size_t>(mask)] = ofSize[static_cast<size_t>(__builtin_popcount(mask))]++;
  size_t oddSlots = 0, evenSlots = 0;
  for (int size = 1; size <= n; ++size) {
    size_t& slots = size % 2 ? oddSlots : evenSlots;
    slots = std::max(slots, static_cast<size_t>(ofSize[static_cast<size_t>(size)]));
  }
  if (odd.size() < oddSlots) odd.resize(oddSlots);
  if (even.size() < evenSlots) even.resize(evenSlots);
  auto at = [&](int mask) -> T& {
    std::vector<T>& bank = __builtin_popcount(mask) % 2 ? odd : even;
    return bank[static_cast<size_t>(rank[static_cast<size_t>(mask)])];
  };
  for (int size = 1; size <= n; ++size)
    for (int mask = 1; mask <= full; ++mask) {
      if (__builtin_popcount(mask) != size) continue;
      const T* from[ZAM::Nd];
      int mus[ZAM::Nd];
      int k = 0;
      for (int l = 0; l < n; ++l)
        if (mask & (1 << l)) {
          const int rest = mask ^ (1 << l);
          from[k] = rest ? &at(rest) : &src;
          mus[k++] = dirs[static_cast<size_t>(l)];
        }
      form(at(mask), size, from, mus, k);
      visit(mask, static_cast<const T&>(at(mask)));
    }
  return at(full);
}

template <class T>
T shiftDeltaPropCov_t(ZAM::multi1d<int>& delta, const T& src,
                      const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, bool sym) {
  checkDelta(delta);
  checkLinks(u);
  std::vector<T> odd, even;
  auto form = [&](T& dest, int size, const T* const* from, const int* mus, int k) {
    dest = ZAM::zero;
    for (int l = 0; l < k; ++l) dest += covariantStep(u, *from[l], mus[l], sym);
    dest *= ZAM::Real(1.0 / size);
  };
  return formSubsets(directionsOf(delta), src, odd, even, form, [](int, const T&) {});
}

// One subset of the symmetric shift of a staggered fermion as one site
// pass: dest(x) = (1/size) sum over l of (u_l(x) f_l(x + mu_l) +
// u_l(x - mu_l)^+ f_l(x - mu_l)) / 2 with the words of the generic form
// (each step formed, added in increasing l to a zero, the sum scaled),
// the faces of all k steps in flight together and each neighbour read
// straight from f_l or its face by the site loop in use
// (stag_shift_loops.h).
void formSymmetricSubset(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                         ZAM::LatticeStaggeredFermion& dest, int size,
                         const ZAM::LatticeStaggeredFermion* const* from, const int* mus, int k) {
  typedef ZAM::LatticeStaggeredFermion::Subtype_t Site;
  const size_t S = sizeof(Site);
  stag_shift_detail::Leg legs[ZAM::Nd];
  const ZAM::Map* fwd[ZAM::Nd];
  const ZAM::Map* bwd[ZAM::Nd];
  for (int l = 0; l < k; ++l) {
    stag_shift_detail::Leg& g = legs[l];
    const Site* f = &from[l]->elem(0);
    const auto* U = &u[mus[l]].elem(0);
    g.f = reinterpret_cast<const double*>(f);
    g.U = reinterpret_cast<const double*>(U);
    fwd[l] = &ZAM::shift.getMap(ZAM::FORWARD, mus[l]);
    bwd[l] = &ZAM::shift.getMap(ZAM::BACKWARD, mus[l]);
    g.ahead = fwd[l]->gatherIndex().data();
    g.behind = bwd[l]->gatherIndex().data();
    if (char* buf = fwd[l]->faceSendBuffer(S)) {
      const ZAM::multi1d<int>& send = fwd[l]->sendOffsets();
      for (int s = 0; s < send.size(); ++s) std::memcpy(buf + s * S, &f[send[s]], S);
      fwd[l]->startFace(S);
    }
    // Backward: the sender applies its link's adjoint, u_mu(y)^+ f(y).
    if (char* buf = bwd[l]->faceSendBuffer(S)) {
      const ZAM::multi1d<int>& send = bwd[l]->sendOffsets();
      for (int s = 0; s < send.size(); ++s) {
        const Site v = adjMultiply(U[send[s]], f[send[s]]);
        std::memcpy(buf + s * S, &v, S);
      }
      bwd[l]->startFace(S);
    }
  }
  for (int l = 0; l < k; ++l) {
    legs[l].faceF = reinterpret_cast<const double*>(fwd[l]->finishFace(S));
    legs[l].faceB = reinterpret_cast<const double*>(bwd[l]->finishFace(S));
  }
  stag_shift_detail::loops().subset(reinterpret_cast<double*>(&dest.elem(0)), legs, k,
                                    ZAM::Layout::sitesOnNode(), 1.0 / size);
}

}  // namespace

int deltaToPropIndex(ZAM::multi1d<int>& delta) {
  checkDelta(delta);
  return delta[0] + 2 * delta[1] + 4 * delta[2] + 8 * delta[3];
}

void PropIndexTodelta(int src_index, ZAM::multi1d<int>& delta) {
  if (delta.size() != ZAM::Nd)
    ZAM::fatal("Delta has to have Nd elements as opposed to ", delta.size());
  if (src_index < 0 || src_index > 15) ZAM::fatal("src_index out of range ", src_index);
  for (int k = 0; k < ZAM::Nd; ++k) delta[k] = (src_index >> k) & 1;
}

ZAM::LatticeStaggeredPropagator shiftDeltaProp(ZAM::multi1d<int>& delta,
                                               const ZAM::LatticeStaggeredPropagator& src) {
  return shiftDeltaProp(delta, src, false);
}

ZAM::LatticeStaggeredPropagator shiftDeltaProp(ZAM::multi1d<int>& delta,
                                               const ZAM::LatticeStaggeredPropagator& src,
                                               bool sym) {
  checkDelta(delta);
  ZAM::LatticeStaggeredPropagator R = src;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    if (delta[mu] == 0) continue;
    if (sym) {
      ZAM::LatticeStaggeredPropagator t = ZAM::shift(R, ZAM::FORWARD, mu);
      t += ZAM::shift(R, ZAM::BACKWARD, mu);
      R = ZAM::Real(0.5) * t;
    } else {
      R = ZAM::shift(R, ZAM::FORWARD, mu);
    }
  }
  return R;
}

ZAM::LatticeStaggeredPropagator shiftDeltaPropCov(ZAM::multi1d<int>& delta,
                                                  const ZAM::LatticeStaggeredPropagator& src,
                                                  ZAM::multi1d<ZAM::LatticeColorMatrix> u,
                                                  bool sym) {
  return shiftDeltaPropCov_t(delta, src, u, sym);
}

ZAM::LatticeStaggeredFermion shiftDeltaPropCov(ZAM::multi1d<int>& delta,
                                               const ZAM::LatticeStaggeredFermion& src,
                                               ZAM::multi1d<ZAM::LatticeColorMatrix> u, bool sym) {
  if (!sym) return shiftDeltaPropCov_t(delta, src, u, sym);
  checkDelta(delta);
  StagCornerShifts shifts(u);
  return shifts.shift(delta, src);
}

StagCornerShifts::StagCornerShifts(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) : u_(u) {
  checkLinks(u);
}

const ZAM::LatticeStaggeredFermion& StagCornerShifts::shift(
    ZAM::multi1d<int>& delta, const ZAM::LatticeStaggeredFermion& src, const Visit& visit) {
  checkDelta(delta);
  const std::vector<int> dirs = directionsOf(delta);
  auto form = [this](ZAM::LatticeStaggeredFermion& dest, int size,
                     const ZAM::LatticeStaggeredFermion* const* from, const int* mus, int k) {
    formSymmetricSubset(u_, dest, size, from, mus, k);
  };
  auto seen = [&](int mask, const ZAM::LatticeStaggeredFermion& r) {
    if (!visit) return;
    int corner = 0;
    for (size_t l = 0; l < dirs.size(); ++l)
      if (mask & (1 << l)) corner |= 1 << dirs[l];
    visit(corner, r);
  };
  return formSubsets(dirs, src, odd_, even_, form, seen);
}

}  // namespace Veltra
