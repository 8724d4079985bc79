// Projection onto SU(3) on a 4^4 lattice on 1 and 4 processes: one SU(2)
// step raises the trace within its subgroup; the iterated projection finds
// the nearest SU(3) matrix; a change that is not a number is not taken for
// convergence.
#include <gtest/gtest.h>

#include "su2_subgroups_test_util.h"
#include "util/gauge/su3proj.h"

namespace {

using namespace su2test;

TEST_F(SU2Subgroups, StepRaisesTheTraceWithinItsSubgroup) {
  // u = w = 1 stays 1.
  LatticeColorMatrix one = 1.0;
  Veltra::su3proj(one, LatticeColorMatrix(1.0), 0);
  EXPECT_EQ(maxOverSites([&](int i) { return double(dist(at(one, i), unitM())); }), 0.0);

  const LatticeColorMatrix w = fieldFrom(46, [](std::mt19937_64& g) { return randomMatrix(g); });
  LatticeColorMatrix u = fieldFrom(47, randomSU3);
  for (int index = 0; index < 3; ++index) {
    const LatticeColorMatrix before = u;
    Veltra::su3proj(u, w, index);
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      const M3 W = at(w, i), ub = at(before, i), ua = at(u, i);
      const long double t0 = tr(ub * W).real(), t1 = tr(ua * W).real();
      EXPECT_GE(double(t1 - t0), -1e-14);
      // The best element of the subgroup: no small rotation in it does
      // better.
      for (int k = 1; k < 4; ++k) {
        long double b[4] = {std::cos(1e-3L), 0, 0, 0};
        b[k] = std::sin(1e-3L);
        M3 X = unitM();
        setBlock(X, index, b);
        EXPECT_LE(double(tr(X * ua * W).real() - t1), 1e-13);
        b[k] = -b[k];
        setBlock(X, index, b);
        EXPECT_LE(double(tr(X * ua * W).real() - t1), 1e-13);
      }
      EXPECT_LE(double(su3Deviation(ua)), 1e-13);
    }
  }

  // A vanishing block of u w: the site is left as it was.
  LatticeColorMatrix v = fieldFrom(48, randomSU3);
  const LatticeColorMatrix v0 = v;
  LatticeColorMatrix zero_block = fieldFrom(49, [&](std::mt19937_64& g) { return randomMatrix(g); });
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    M3 z = at(zero_block, i);
    const long double b[4] = {0, 0, 0, 0};
    setBlock(z, 0, b);
    put(zero_block, i, dag(at(v0, i)) * z);  // u w = z
  }
  Veltra::su3proj(v, zero_block, 0);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    EXPECT_LE(double(dist(at(v, i), at(v0, i))), 1e-15);
}

TEST_F(SU2Subgroups, IteratedProjectionFindsTheNearestSU3Matrix) {
  const LatticeColorMatrix G = fieldFrom(50, randomSU3);
  const LatticeColorMatrix w = adj(G);

  // Starting at G: one sweep, G again.
  LatticeColorMatrix v = G;
  Veltra::sun_proj(w, v, ZAM::Real(1e-12), 20);
  EXPECT_LE(maxOverSites([&](int i) { return double(dist(at(v, i), at(G, i))); }), 1e-14);

  // Starting nearby (v = G exp of a small su(3) element): back to G.
  LatticeColorMatrix start = fieldFrom(51, [](std::mt19937_64& g) {
    const M3 x = Cx(0.2L) * randomMatrix(g);
    const M3 a = Cx(0.5L) * (x - dag(x));
    return refExp(a - Cx(tr(a) / Cx(3)) * unitM());
  });
  LatticeColorMatrix v2 = G * start;
  Veltra::sun_proj(w, v2, ZAM::Real(1e-14), 200);
  EXPECT_LE(maxOverSites([&](int i) { return double(dist(at(v2, i), at(G, i))); }), 1e-6);
  EXPECT_LE(maxOverSites([&](int i) { return double(su3Deviation(at(v2, i))); }), 1e-14);

  // An accuracy of 1 or more, or no sweeps allowed: v unchanged, not even
  // reunitarised.
  const LatticeColorMatrix gen = fieldFrom(52, [](std::mt19937_64& g) { return randomMatrix(g); });
  for (int k = 0; k < 2; ++k) {
    LatticeColorMatrix x = gen;
    Veltra::sun_proj(w, x, ZAM::Real(k == 0 ? 1.0 : 1e-6), k == 0 ? 10 : 0);
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) EXPECT_TRUE(sameBits(x, gen, i));
  }
}

// A NaN at one site makes the convergence measure not a number; that is
// not convergence: the sweeps go on, and every other site reaches the
// projection as without the NaN (one sweep would leave it far off).
TEST_F(SU2Subgroups, NaNIsNotTakenForConvergence) {
  const LatticeColorMatrix G = fieldFrom(53, randomSU3);
  LatticeColorMatrix w = adj(G);
  const int bad = 3;
  if (ZAM::Layout::primaryNode()) w.elem(bad).elem().elem(0, 0) = ZAM::RComplex<double>(NAN, 0);
  const LatticeColorMatrix start = fieldFrom(54, [](std::mt19937_64& g) {
    const M3 x = Cx(0.3L) * randomMatrix(g);
    const M3 a = Cx(0.5L) * (x - dag(x));
    return refExp(a - Cx(tr(a) / Cx(3)) * unitM());
  });
  LatticeColorMatrix v = G * start;
  Veltra::sun_proj(w, v, ZAM::Real(1e-14), 200);
  auto off = [&](int i) {
    if (ZAM::Layout::primaryNode() && i == bad) return 0.0;
    return double(dist(at(v, i), at(G, i)));
  };
  EXPECT_LE(maxOverSites(off), 1e-6);

  // One sweep is far from it.
  LatticeColorMatrix once = G * start;
  Veltra::sun_proj(adj(G), once, ZAM::Real(1e-14), 1);
  EXPECT_GT(maxOverSites([&](int i) { return double(dist(at(once, i), at(G, i))); }), 1e-4);
}

}  // namespace
