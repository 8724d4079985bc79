// Hypercube offsets and the plain and covariant shifts (see
// stag_prop_shifts_s.h).
#include "meas/hadron/stag_prop_shifts_s.h"

#include <cstring>
#include <memory>
#include <vector>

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

// The symmetric step of a staggered fermion as one site pass:
// r(x) = (u_mu(x) f(x + mu) + u_mu(x - mu)^+ f(x - mu)) / 2, the two faces
// in flight together and each neighbour read straight from f or its face.
template <>
ZAM::LatticeStaggeredFermion covariantStep(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                                           const ZAM::LatticeStaggeredFermion& f, int mu,
                                           bool sym) {
  typedef ZAM::LatticeStaggeredFermion::Subtype_t Site;
  if (!sym) {
    ZAM::LatticeStaggeredFermion A = f;
    displacement(u, A, 1, mu);
    return A;
  }
  const size_t S = sizeof(Site);
  const int V = ZAM::Layout::sitesOnNode();
  const Site* p = &f.elem(0);
  const auto* U = &u[mu].elem(0);
  const ZAM::Map& fwd = ZAM::shift.getMap(ZAM::FORWARD, mu);
  const ZAM::Map& bwd = ZAM::shift.getMap(ZAM::BACKWARD, mu);
  if (char* buf = fwd.faceSendBuffer(S)) {
    const ZAM::multi1d<int>& send = fwd.sendOffsets();
    for (int k = 0; k < send.size(); ++k) std::memcpy(buf + k * S, &p[send[k]], S);
    fwd.startFace(S);
  }
  // Backward: the sender applies its link's adjoint, u_mu(y)^+ f(y).
  if (char* buf = bwd.faceSendBuffer(S)) {
    const ZAM::multi1d<int>& send = bwd.sendOffsets();
    for (int k = 0; k < send.size(); ++k) {
      const Site v = adjMultiply(U[send[k]], p[send[k]]);
      std::memcpy(buf + k * S, &v, S);
    }
    bwd.startFace(S);
  }
  const Site* faceF = reinterpret_cast<const Site*>(fwd.finishFace(S));
  const Site* faceB = reinterpret_cast<const Site*>(bwd.finishFace(S));
  ZAM::LatticeStaggeredFermion r;
  Site* q = &r.elem(0);
  const ZAM::Real::Subtype_t half = ZAM::Real(0.5).elem();
  for (int j = 0; j < V; ++j) {
    const int a = fwd.gatherIndex()[static_cast<size_t>(j)];
    const int b = bwd.gatherIndex()[static_cast<size_t>(j)];
    const Site& ahead = a < V ? p[a] : faceF[a - V];
    const Site behind = b < V ? Site(adjMultiply(U[b], p[b])) : faceB[b - V];
    q[j] = half * (U[j] * ahead + behind);
  }
  return r;
}

// The mean over the n! orders of the shifted directions, by subsets: with
// R(A) the mean over the orders of the directions in A (the first applied
// first), the orders that end with nu give R(A) = (1/|A|) sum over nu in A
// of step_nu R(A - nu). Each subset is formed once from the one-smaller
// ones, n 2^(n-1) steps instead of n n!, and only two sizes live at once.
template <class T>
T shiftDeltaPropCov_t(ZAM::multi1d<int>& delta, const T& src,
                      const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, bool sym) {
  checkDelta(delta);
  if (u.size() != ZAM::Nd)
    ZAM::fatal("shiftDeltaPropCov: the gauge field has ", u.size(), " directions, not ", ZAM::Nd);
  std::vector<int> dirs;
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    if (delta[mu] == 1) dirs.push_back(mu);
  const int n = static_cast<int>(dirs.size());
  const int full = (1 << n) - 1;
  std::vector<std::unique_ptr<T>> R(static_cast<size_t>(full + 1));
  R[0].reset(new T(src));
  for (int size = 1; size <= n; ++size) {
    for (int mask = 1; mask <= full; ++mask) {
      if (__builtin_popcount(static_cast<unsigned>(mask)) != size) continue;
      std::unique_ptr<T> acc(new T(ZAM::zero));
      for (int l = 0; l < n; ++l)
        if (mask & (1 << l)) *acc += covariantStep(u, *R[static_cast<size_t>(mask ^ (1 << l))],
                                                   dirs[static_cast<size_t>(l)], sym);
      *acc *= ZAM::Real(1.0 / size);
      R[static_cast<size_t>(mask)] = std::move(acc);
    }
    // The smaller subsets are no longer needed.
    for (int mask = 0; mask <= full; ++mask)
      if (__builtin_popcount(static_cast<unsigned>(mask)) == size - 1) R[static_cast<size_t>(mask)].reset();
  }
  return *R[static_cast<size_t>(full)];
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
  return shiftDeltaPropCov_t(delta, src, u, sym);
}

}  // namespace Veltra
