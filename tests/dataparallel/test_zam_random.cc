// The random-number generator: the multiplier and strides, the first draws
// of a real fill with seed 11, layout independence, subsets and the
// seed's progress on every node.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_random.h"
#include "zam_test_util.h"
#include "zam_types.h"

using namespace ZAM;

namespace {

// Joins the four 12-bit digits, lowest first, into one integer. Each is widened before its shift,
// since a shift by 24 or 36 would not fit in an int.
int64_t value(const Seed& s) {
  const auto& l = s.elem().elem();
  return static_cast<int64_t>(l.elem(0).elem()) + (static_cast<int64_t>(l.elem(1).elem()) << 12) +
         (static_cast<int64_t>(l.elem(2).elem()) << 24) + (static_cast<int64_t>(l.elem(3).elem()) << 36);
}

// The tests use this as the plain integer i, held in the lowest digit with the upper ones zero;
// the closed-form check with 2021 and the 2^-47 check depend on it.
Seed seedOf(int i) {
  Seed s;
  s.elem().elem() = PScalar<RScalar<int>>(RScalar<int>(i));
  return s;
}

void layOut(int l0, int l1, int l2, int l3) {
  zam_test::createLayout({l0, l1, l2, l3});
}

// The whole lattice of a real field gathered on every node, by
// lexicographic site number.
std::vector<double> gather(const LatticeReal& f) {
  std::vector<double> all(static_cast<size_t>(Layout::vol()), 0.0);
  int c[4];
  const multi1d<int>& L = Layout::lattSize();
  for (int j = 0; j < Layout::sitesOnNode(); ++j) {
    Layout::siteCoordsOf(Layout::nodeNumber(), j, c);
    // Coordinate 0 runs fastest. The number depends only on global coordinates, so results can be
    // compared whatever the node grid.
    const int n = ((c[3] * L[2] + c[2]) * L[1] + c[1]) * L[0] + c[0];
    all[static_cast<size_t>(n)] = f.elem(j).elem().elem().elem();
  }
  // Each node fills in its own sites and leaves zeros elsewhere, so the sum just collects the
  // values. It is a global operation: all nodes have to reach it.
  Internal::globalSumArray(all.data(), static_cast<int>(all.size()));
  return all;
}

// A 2^4 lattice cannot be split over more than 8 nodes.
bool tinyLatticeFits() { return Layout::numNodes() <= 8; }

TEST(Random, MultiplierAndStrides) {
  if (!tinyLatticeFits()) GTEST_SKIP() << "2^4 lattice on more than 8 nodes";
  layOut(2, 2, 2, 2);
  const auto& m = RNG::multiplier().elem().elem();
  EXPECT_EQ(m.elem(0).elem(), 1645);
  EXPECT_EQ(m.elem(1).elem(), 712);
  EXPECT_EQ(m.elem(2).elem(), 1498);
  EXPECT_EQ(m.elem(3).elem(), 1222);
  EXPECT_EQ(value(RNG::multiplier()), 84000335758957LL);
  // The stride is the multiplier to the power V + 1 mod 2^47, here a^17 for 16 sites. It depends
  // on the volume, so each new layout below must bring a new value.
  EXPECT_EQ(value(RNG::strideMultiplier()), 81298600819629LL);
  layOut(4, 4, 4, 4);
  EXPECT_EQ(value(RNG::strideMultiplier()), 3999727966829LL);
  layOut(8, 8, 8, 8);
  EXPECT_EQ(value(RNG::strideMultiplier()), 62872528471661LL);
}

TEST(Random, NumBits) {
  EXPECT_EQ(RNG::numbits(0), 1);
  EXPECT_EQ(RNG::numbits(1), 1);
  EXPECT_EQ(RNG::numbits(2), 2);
  EXPECT_EQ(RNG::numbits(16), 5);
}

TEST(Random, FirstDrawsWithSeed11) {
  if (!tinyLatticeFits()) GTEST_SKIP() << "2^4 lattice on more than 8 nodes";
  layOut(2, 2, 2, 2);
  RNG::setrn(seedOf(11));
  LatticeReal r;
  random(r);
  const std::vector<double> v = gather(r);
  const uint32_t bits[4] = {0x3F10C0C0u, 0x3EA69D82u, 0x3E8A36A0u, 0x3F6F2668u};
  for (int n = 0; n < 4; ++n) {
    // The field stores doubles but the draws have float precision, so narrowing loses nothing and
    // the bit patterns can be compared exactly.
    const float f = static_cast<float>(v[static_cast<size_t>(n)]);
    uint32_t b;
    std::memcpy(&b, &f, 4);
    EXPECT_EQ(b, bits[n]) << "site " << n;
  }
  EXPECT_EQ(v[0], 0.5654411315917969);
  Seed after;
  RNG::savern(after);
  // One real per site moves the seed by one stride, to 11 * a^17 mod 2^47. The digits below are
  // the same number in base 4096.
  EXPECT_EQ(value(after), 49859678883951LL);
  const auto& l = after.elem().elem();
  EXPECT_EQ(l.elem(0).elem(), 111);
  EXPECT_EQ(l.elem(1).elem(), 1837);
  EXPECT_EQ(l.elem(2).elem(), 2268);
  EXPECT_EQ(l.elem(3).elem(), 725);
}

// x a^(n+1) a^((V+1) k) mod 2^47, computed here in 128-bit integers.
uint64_t mulmod47(uint64_t a, uint64_t b) {
  // Two 47-bit factors give up to 94 bits, hence the 128-bit product; the mask then takes it mod
  // 2^47.
  return static_cast<uint64_t>((static_cast<unsigned __int128>(a) * b) & ((1ULL << 47) - 1));
}
uint64_t powmod47(uint64_t a, uint64_t e) {
  uint64_t r = 1;
  // Square and multiply: for e = 5 the set bits pick a and a^4, giving a^5 in three rounds.
  while (e) {
    if (e & 1) r = mulmod47(r, a);
    a = mulmod47(a, a);
    e >>= 1;
  }
  return r;
}
float toFloat47(uint64_t s) {
  // Works from the lowest digit up in float, rounding at each step. The order matters because the
  // test compares for equality. The top digit has only 11 bits, hence the 2048.
  float r = static_cast<float>(s & 4095) / 4096.0f;
  r = (static_cast<float>((s >> 12) & 4095) + r) / 4096.0f;
  r = (static_cast<float>((s >> 24) & 4095) + r) / 4096.0f;
  r = (static_cast<float>((s >> 36) & 2047) + r) / 2048.0f;
  return r;
}

TEST(Random, EveryDrawFollowsTheClosedFormOnAnyGrid) {
  layOut(4, 4, 4, 8);
  const uint64_t a = 84000335758957ULL;
  const uint64_t V = static_cast<uint64_t>(Layout::vol());
  RNG::setrn(seedOf(2021));
  LatticeComplex z;
  random(z);
  const multi1d<int>& L = Layout::lattSize();
  const uint64_t stride = powmod47(a, V + 1);
  int c[4];
  for (int j = 0; j < Layout::sitesOnNode(); ++j) {
    Layout::siteCoordsOf(Layout::nodeNumber(), j, c);
    const uint64_t n = static_cast<uint64_t>(((c[3] * L[2] + c[2]) * L[1] + c[1]) * L[0] + c[0]);
    // Site n starts n + 1 multiplications after the seed, and each further word of the site lies
    // one stride on. The imaginary part is word 1, so it uses s0 times one stride.
    const uint64_t s0 = mulmod47(2021, powmod47(a, n + 1));
    const auto& v = z.elem(j).elem().elem();
    ASSERT_EQ(v.real(), static_cast<double>(toFloat47(s0))) << "site " << n;
    ASSERT_EQ(v.imag(), static_cast<double>(toFloat47(mulmod47(s0, stride)))) << "site " << n;
  }
  Seed after;
  RNG::savern(after);
  // Two words per site move the seed by two strides, whatever sites this node holds.
  EXPECT_EQ(static_cast<uint64_t>(value(after)), mulmod47(2021, mulmod47(stride, stride)));
}

TEST(Random, SubsetsCompleteTheWholeFill) {
  layOut(4, 4, 4, 8);
  RNG::setrn(seedOf(12345));
  LatticeComplex whole;
  random(whole);
  Seed endWhole;
  RNG::savern(endWhole);

  RNG::setrn(seedOf(12345));
  LatticeComplex parts = Zero();
  random(parts, even);
  Seed endEven;
  RNG::savern(endEven);
  // Outside the subset nothing changes.
  for (int j = odd.start(); j <= odd.end(); ++j) {
    EXPECT_EQ(parts.elem(j).elem().elem().real(), 0.0);
  }
  // The even fill has already moved the seed, so it is set back. The odd sites then get the draws
  // they had in the whole fill, because a draw depends on the site's number and not on the subset.
  RNG::setrn(seedOf(12345));
  random(parts, odd);
  Seed endOdd;
  RNG::savern(endOdd);
  EXPECT_EQ(std::memcmp(parts.getF(), whole.getF(), sizeof(whole.elem(0)) * Layout::sitesOnNode()), 0);
  EXPECT_EQ(value(endEven), value(endWhole));
  EXPECT_EQ(value(endOdd), value(endWhole));
}

TEST(Random, SeedAdvancesOnANodeWithoutSites) {
  layOut(4, 4, 4, 8);
  RNG::setrn(seedOf(77));
  LatticeFermion f;
  random(f);
  Seed expected;
  RNG::savern(expected);
  // Both runs start from the same seed, so the end seed of the full fill is what the empty range
  // must reach.
  RNG::setrn(seedOf(77));
  // An empty range on this node: the seed must still move as on the others.
  RNG::detail::fillUniform(reinterpret_cast<double*>(f.getF()), 24, 0, -1);
  Seed got;
  RNG::savern(got);
  EXPECT_EQ(value(got), value(expected));
}

TEST(Random, GaussianHasUnitVarianceAndIsReproducible) {
  layOut(4, 4, 4, 8);
  RNG::setrn(seedOf(11));
  LatticeFermion g;
  gaussian(g);
  double s = 0, s2 = 0;
  const double* p = reinterpret_cast<const double*>(g.getF());
  const int n = 24 * Layout::sitesOnNode();
  for (int i = 0; i < n; ++i) {
    s += p[i];
    s2 += p[i] * p[i];
  }
  double sums[2] = {s, s2};
  Internal::globalSumArray(sums, 2);
  // With 512 sites N is 12288, so the mean scatters by about 0.009 and the mean square by about
  // 0.013. The tolerance of 0.05 is wide against both.
  const double N = 24.0 * Layout::vol();
  EXPECT_NEAR(sums[0] / N, 0.0, 0.05);
  EXPECT_NEAR(sums[1] / N, 1.0, 0.05);
  // Two fills from the same seed give the same bits.
  RNG::setrn(seedOf(11));
  LatticeFermion h;
  gaussian(h);
  EXPECT_EQ(std::memcmp(g.getF(), h.getF(), sizeof(h.elem(0)) * Layout::sitesOnNode()), 0);
}

TEST(Random, SeedToFloatEnds) {
  Seed one = seedOf(1);
  EXPECT_EQ(seedToFloat(one.elem().elem()).elem().elem(), std::ldexp(1.0f, -47));
  Seed top;
  auto& l = top.elem().elem();
  l.elem(0) = RScalar<int>(4095);
  l.elem(1) = RScalar<int>(4095);
  l.elem(2) = RScalar<int>(4095);
  l.elem(3) = RScalar<int>(2047);
  // The top seed is 2^47 - 1, but a float has 24 significant bits: 4095 + (1 - 2^-24) rounds to
  // 4096, and the result is exactly 1. A uniform draw can therefore equal 1.0, which callers must
  // allow for.
  EXPECT_EQ(seedToFloat(l).elem().elem(), 1.0f);
}

}  // namespace
