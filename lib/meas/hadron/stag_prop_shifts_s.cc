// Hypercube offsets and the plain and covariant shifts (see
// stag_prop_shifts_s.h).
#include "meas/hadron/stag_prop_shifts_s.h"

#include <vector>

#include "meas/smear/displacement.h"

namespace Veltra {

namespace {

// The 24 orders of four positions, nested so that the first 2 rows cover
// the orders of two positions and the first 6 those of three: a shift over
// n directions averages the first n! rows, read to their n-th position.
// clang-format off
const int kPathOrder[24][4] = {
    {0, 1, 2, 3}, {1, 0, 2, 3}, {0, 2, 1, 3}, {2, 0, 1, 3}, {1, 2, 0, 3}, {2, 1, 0, 3},
    {0, 1, 3, 2}, {1, 0, 3, 2}, {0, 3, 1, 2}, {3, 0, 1, 2}, {1, 3, 0, 2}, {3, 1, 0, 2},
    {0, 2, 3, 1}, {0, 3, 2, 1}, {2, 0, 3, 1}, {2, 3, 0, 1}, {3, 2, 0, 1}, {3, 0, 2, 1},
    {1, 2, 3, 0}, {1, 3, 2, 0}, {2, 1, 3, 0}, {2, 3, 1, 0}, {3, 1, 2, 0}, {3, 2, 1, 0}};
// clang-format on

void checkDelta(const ZAM::multi1d<int>& delta) {
  if (delta.size() != ZAM::Nd)
    ZAM::fatal("Delta has to have Nd elements as opposed to ", delta.size());
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    if (delta[mu] != 0 && delta[mu] != 1)
      ZAM::fatal("Delta must be made up of either zeros or ones. Element ", mu, " has value ",
                 delta[mu]);
}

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
  int count = 1;
  for (int k = 2; k <= n; ++k) count *= k;

  T R = ZAM::zero;
  for (int k = 0; k < count; ++k) {
    T A = src, B = src;
    for (int l = 0; l < n; ++l) {
      const int mu = dirs[kPathOrder[k][l]];
      displacement(u, A, 1, mu);
      if (sym) {
        displacement(u, B, -1, mu);
        A += B;
        A *= ZAM::Real(0.5);
        B = A;
      }
    }
    R += A;
  }
  R *= ZAM::Real(1.0 / count);
  return R;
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
