// The layout-independent random-number generator.
//
// A multiplicative congruential generator modulo 2^47 (multiplier
// a = 84000335758957). The value drawn for the k-th real component of the
// site with lexicographic number n is seedToFloat(x a^(n+1) a^((V+1) k)),
// x being the global seed before the fill and V the lattice volume, so it
// does not depend on the node grid. Every node keeps the same seed and
// advances it identically, without communication: a fill of K components
// per site leaves seed x (a^(V+1))^K on every node, also on a node that
// holds no site of the subset.
//
// RNG::initRNG()         builds the multipliers for the current layout.
// RNG::initDefaultRNG()  initRNG(), then seed 11 (called by Layout::create).
// RNG::setrn(s)          sets the seed; limbs must lie in their widths
//                        (0..4095, 0..4095, 0..4095, 0..2047) and not all be
//                        0, else the job ends with a message and code 1.
// RNG::savern(s)         reads the seed.
// random(d[, s])         uniform numbers in [0, 1] in every real component
//                        of the sites of the ordered subset s (default all).
// gaussian(d[, s])       normal numbers (Box-Muller on two uniform fills).
#ifndef ZAM_RANDOM_H
#define ZAM_RANDOM_H

#include <cmath>
#include <type_traits>

#include "zam_outer.h"
#include "zam_subset.h"
#include "zam_types.h"

namespace ZAM {
namespace RNG {

void initRNG();
void initDefaultRNG();
void setrn(const Seed& s);
void savern(Seed& s);
// Bits needed to write v: the smallest r >= 1 with v < 2^r.
int numbits(int v);
// Returns seedToFloat(skewed), then advances both seeds by mult.
float sranf(Seed& seed, Seed& skewed_seed, const Seed& mult);

// The generator state (read-only for callers outside the generator).
const Seed& currentSeed();
const Seed& multiplier();        // a
const Seed& strideMultiplier();  // a^(V+1)
const LatticeSeed& siteMultipliers();  // a^(n+1) at every site

namespace detail {
// Fills K doubles per site at data (site stride K) over sites start..end
// with uniform draws and advances the global seed by K draws.
void fillUniform(double* data, int K, int start, int end);
}  // namespace detail

}  // namespace RNG

namespace RandomDetail {
template <class T>
constexpr int realComponents() {
  static_assert(std::is_same<typename WordType<T>::Type_t, double>::value,
                "random fills take fields of double words");
  static_assert(sizeof(T) % sizeof(double) == 0, "site of whole doubles");
  return static_cast<int>(sizeof(T) / sizeof(double));
}
}  // namespace RandomDetail

template <class T>
void random(OLattice<T>& d, const OrderedSubset& s) {
  constexpr int K = RandomDetail::realComponents<T>();
  RNG::detail::fillUniform(reinterpret_cast<double*>(d.getF()), K, s.start(), s.end());
}

template <class T>
void random(OLattice<T>& d) {
  random(d, all);
}

template <class T>
void gaussian(OLattice<T>& d, const OrderedSubset& s) {
  constexpr int K = RandomDetail::realComponents<T>();
  static_assert(K % 2 == 0, "gaussian fills take complex fields");
  OLattice<T> r1, r2;
  random(r1, s);
  random(r2, s);
  // The double nearest 6.283185307, not the one nearest 2 pi.
  const double twopi = 6.283185307;
  const double* p1 = reinterpret_cast<const double*>(r1.getF());
  const double* p2 = reinterpret_cast<const double*>(r2.getF());
  double* q = reinterpret_cast<double*>(d.getF());
  for (int i = s.start(); i <= s.end(); ++i) {
    const size_t base = static_cast<size_t>(i) * K;
    for (int j = 0; j < K; j += 2) {
      const double theta = p2[base + j] * twopi;
      const double R = std::sqrt(std::log(p1[base + j]) * (-2.0));
      q[base + j] = R * std::cos(theta);
      q[base + j + 1] = R * std::sin(theta);
    }
  }
}

template <class T>
void gaussian(OLattice<T>& d) {
  gaussian(d, all);
}

}  // namespace ZAM

#endif
