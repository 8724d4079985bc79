// SU(2) subgroup extraction and embedding, the SU(2) step and the iterated
// projection onto SU(3), and the double shift, on a 4^4 lattice on 1 and 4
// processes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gauge_test_util.h"
#include "util/gauge/shift2.h"
#include "util/gauge/su2_subgroups.h"
#include "util/gauge/su3proj.h"
#include "zam_map.h"
#include "zam_reduction.h"

using namespace gaugetest;
using ZAM::LatticeColorMatrix;
using ZAM::LatticeReal;
using ZAM::multi1d;

namespace {

const int kPair[3][2] = {{0, 1}, {1, 2}, {0, 2}};

double realAt(const LatticeReal& r, int i) { return r.elem(i).elem().elem().elem(); }

bool sameBits(const LatticeColorMatrix& a, const LatticeColorMatrix& b, int i) {
  return std::memcmp(&a.elem(i), &b.elem(i), sizeof(a.elem(i))) == 0;
}

// The block b0 + i(b1 s1 + b2 s2 + b3 s3) in rows/columns (i1, i2) of m.
void setBlock(M3& m, int index, const long double b[4]) {
  const int i1 = kPair[index][0], i2 = kPair[index][1];
  m(i1, i1) = Cx(b[0], b[3]);
  m(i1, i2) = Cx(b[2], b[1]);
  m(i2, i1) = Cx(-b[2], b[1]);
  m(i2, i2) = Cx(b[0], -b[3]);
}

class SU2Subgroups : public ::testing::Test, public LayoutReady {};

TEST_F(SU2Subgroups, ExtractTakesTwiceTheBlockCoefficients) {
  const LatticeColorMatrix one = 1.0;
  for (int index = 0; index < 3; ++index) {
    multi1d<LatticeReal> r(4);
    Veltra::su2Extract(r, one, index, ZAM::all);
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(realAt(r[k], i), k == 0 ? 2.0 : 0.0);

    // A block of SU(2) form inside a random matrix: only the block counts.
    const long double b[4] = {0.3L, -0.7L, 0.25L, 1.5L};
    const LatticeColorMatrix m = fieldFrom(40 + index, [&](std::mt19937_64& g) {
      M3 x = randomMatrix(g);
      setBlock(x, index, b);
      return x;
    });
    Veltra::su2Extract(r, m, index, ZAM::all);
    for (int k = 0; k < 4; ++k)
      EXPECT_LE(maxOverSites([&](int i) { return std::fabs(realAt(r[k], i) - 2 * double(b[k])); }),
                1e-15);
  }
}

TEST_F(SU2Subgroups, FillEmbedsTheBlockInTheUnitMatrix) {
  multi1d<LatticeReal> a(4);
  const double c[4] = {0.5, -0.1, 0.7, 0.2};
  for (int k = 0; k < 4; ++k) a[k] = c[k];
  for (int index = 0; index < 3; ++index) {
    LatticeColorMatrix x = ZAM::zero;
    Veltra::sunFill(x, a, index, ZAM::all);
    M3 want = unitM();
    const long double b[4] = {c[0], c[1], c[2], c[3]};
    setBlock(want, index, b);
    EXPECT_LE(maxOverSites([&](int i) { return double(dist(at(x, i), want)); }), 0.0) << index;

    // Extract after fill gives twice the coefficients back.
    multi1d<LatticeReal> r(4);
    Veltra::su2Extract(r, x, index, ZAM::all);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(maxOverSites([&](int i) { return std::fabs(realAt(r[k], i) - 2 * c[k]); }), 0.0);
  }
  // Index 1 is the pair (1, 2): row and column 0 keep 1 and 0.
  LatticeColorMatrix x = ZAM::zero;
  Veltra::sunFill(x, a, 1, ZAM::all);
  const M3 m = at(x, 0);
  EXPECT_EQ(m(0, 0), Cx(1));
  EXPECT_EQ(m(1, 1), Cx(0.5, 0.2));
  EXPECT_EQ(m(1, 2), Cx(0.7, -0.1));
  EXPECT_EQ(m(2, 1), Cx(-0.7, -0.1));
  EXPECT_EQ(m(2, 2), Cx(0.5, -0.2));
  EXPECT_EQ(m(0, 1), Cx(0));
  EXPECT_EQ(m(2, 0), Cx(0));
}

TEST_F(SU2Subgroups, SubsetFormsLeaveOtherSites) {
  const LatticeColorMatrix m = fieldFrom(44, [](std::mt19937_64& g) { return randomMatrix(g); });
  multi1d<LatticeReal> r(4), a(4);
  for (int k = 0; k < 4; ++k) {
    r[k] = -5.0;
    a[k] = 0.5;
  }
  LatticeColorMatrix x = m, u = m;
  const LatticeColorMatrix w = fieldFrom(45, randomSU3);
  Veltra::su2Extract(r, m, 2, ZAM::mcb[3]);
  Veltra::sunFill(x, a, 2, ZAM::mcb[3]);
  Veltra::su3proj(u, w, 2, ZAM::mcb[3]);
  const ZAM::multi1d<int>& colour = ZAM::mcb.latticeColoring();
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    if (colour[i] == 3) {
      EXPECT_NE(realAt(r[0], i), -5.0);
      EXPECT_FALSE(sameBits(x, m, i));
      EXPECT_FALSE(sameBits(u, m, i));
    } else {
      EXPECT_EQ(realAt(r[0], i), -5.0);
      EXPECT_TRUE(sameBits(x, m, i));
      EXPECT_TRUE(sameBits(u, m, i));
    }
  }
}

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

// ---- Double shifts -------------------------------------------------------------------------
TEST_F(SU2Subgroups, DoubleShiftAtLevelZeroIsTheUnitShift) {
  const LatticeColorMatrix x = fieldFrom(60, [](std::mt19937_64& g) { return randomMatrix(g); });
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  for (int d = 0; d < 4; ++d) {
    const LatticeColorMatrix f = Veltra::shift2(x, +1, d, 0);
    const LatticeColorMatrix s = ZAM::shift(x, ZAM::FORWARD, d);
    const LatticeColorMatrix back = Veltra::shift2(f, -1, d, 0);
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      EXPECT_TRUE(sameBits(f, s, i));
      EXPECT_TRUE(sameBits(back, x, i));
    }
    // The value that lands at site n comes from n + e_d (periodic): compare
    // with the generator of the source site.
    const LatticeColorMatrix two = Veltra::shift2(x, -1, d, 1);
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      int c[4];
      ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, c);
      int c1[4] = {c[0], c[1], c[2], c[3]}, c2[4] = {c[0], c[1], c[2], c[3]};
      c1[d] = (c[d] + 1) % L[d];
      c2[d] = (c[d] - 2 + 2 * L[d]) % L[d];
      auto source = [&](const int* q) {
        std::mt19937_64 g(60 * 1000003ULL + q[0] + L[0] * (q[1] + L[1] * (q[2] + L[2] * q[3])));
        return randomMatrix(g);
      };
      EXPECT_LE(double(dist(at(f, i), source(c1))), 1e-15);
      EXPECT_LE(double(dist(at(two, i), source(c2))), 1e-15);  // level 1: two sites
    }
  }
}

}  // namespace
