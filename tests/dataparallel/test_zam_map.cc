// Shifts of fields by one site: values against the periodic neighbour's,
// round trips, the face traffic on split directions and buffer reuse.
#include <gtest/gtest.h>

#include <cmath>

#include "zam_layout.h"
#include "zam_map.h"
#include "zam_test_util.h"
#include "zam_types.h"

using namespace ZAM;

namespace {

// A value depending only on the global coordinates of a site.
double tag(const int* c, int k) {
  return 1000.0 * c[3] + 100.0 * c[2] + 10.0 * c[1] + c[0] + 0.001 * k;
}

template <class T>
void fillFromCoords(OLattice<T>& f) {
  const int words = static_cast<int>(sizeof(T) / sizeof(double));
  int c[Nd];
  for (int j = 0; j < Layout::sitesOnNode(); ++j) {
    Layout::siteCoordsOf(Layout::nodeNumber(), j, c);
    double* w = reinterpret_cast<double*>(&f.elem(j));
    for (int k = 0; k < words; ++k) w[k] = tag(c, k);
  }
}

// Checks that g at every site holds what f had at the site + sign e_mu.
template <class T>
void expectShifted(const OLattice<T>& g, int sign, int mu) {
  const int words = static_cast<int>(sizeof(T) / sizeof(double));
  const multi1d<int>& L = Layout::lattSize();
  int c[Nd];
  for (int j = 0; j < Layout::sitesOnNode(); ++j) {
    Layout::siteCoordsOf(Layout::nodeNumber(), j, c);
    c[mu] = (c[mu] + sign + L[mu]) % L[mu];
    const double* w = reinterpret_cast<const double*>(&g.elem(j));
    for (int k = 0; k < words; ++k) ASSERT_EQ(w[k], tag(c, k)) << "site " << j << " mu " << mu;
  }
}

class Shift : public ::testing::Test {
 protected:
  void SetUp() override {
    zam_test::createLayout({4, 4, 4, 8});
  }
};

template <class T>
void checkAllDirections() {
  OLattice<T> f;
  fillFromCoords(f);
  for (int mu = 0; mu < Nd; ++mu) {
    for (int sign : {FORWARD, BACKWARD}) {
      OLattice<T> g = shift(f, sign, mu);
      expectShifted(g, sign, mu);
      OLattice<T> back = shift(g, -sign, mu);
      for (int j = 0; j < Layout::sitesOnNode(); ++j)
        ASSERT_EQ(std::memcmp(&back.elem(j), &f.elem(j), sizeof(T)), 0);
    }
  }
}

TEST_F(Shift, EveryDirectionAndSignForSeveralSiteTypes) {
  checkAllDirections<LatticeReal::Subtype_t>();
  checkAllDirections<LatticeComplex::Subtype_t>();
  checkAllDirections<LatticeColorMatrix::Subtype_t>();
  checkAllDirections<LatticeFermion::Subtype_t>();
  checkAllDirections<LatticePropagator::Subtype_t>();
}

TEST_F(Shift, FaceTrafficIsOneFacePerSplitDirection) {
  const multi1d<int>& P = Layout::logicalSize();
  const multi1d<int>& s = Layout::subgridLattSize();
  for (int mu = 0; mu < Nd; ++mu) {
    for (int sign : {FORWARD, BACKWARD}) {
      const Map& m = shift.getMap(sign, mu);
      if (P[mu] == 1) {
        EXPECT_FALSE(m.offNode()) << mu;
        EXPECT_EQ(m.sendOffsets().size(), 0);
      } else {
        EXPECT_TRUE(m.offNode()) << mu;
        EXPECT_EQ(m.sendOffsets().size(), Layout::sitesOnNode() / s[mu]) << mu;
        EXPECT_EQ(m.sourceNodes().size(), 1);
        EXPECT_EQ(m.destinationNodes().size(), 1);
      }
    }
  }
}

TEST_F(Shift, BuffersAreMadeOncePerSiteSize) {
  LatticeColorMatrix u;
  fillFromCoords(u);
  LatticeReal r;
  fillFromCoords(r);
  const Map& m = shift.getMap(FORWARD, 3);
  if (!m.offNode()) GTEST_SKIP() << "direction 3 is not split";
  const size_t before = m.cachedExchanges();
  for (int i = 0; i < 3; ++i) {
    LatticeColorMatrix v = shift(u, FORWARD, 3);
    (void)v;
  }
  EXPECT_EQ(m.cachedExchanges(), before + 1);
  LatticeReal q = shift(r, FORWARD, 3);
  EXPECT_EQ(m.cachedExchanges(), before + 2);
  expectShifted(q, FORWARD, 3);
}

// The shut-down path: every live map, the shift maps and a copy made here,
// gives back its buffers and handles, and a map applied afterwards builds
// them again and still shifts.
TEST_F(Shift, ReleasingAllMapMessagesLeavesTheMapsUsable) {
  LatticeReal r;
  fillFromCoords(r);
  const Map& m = shift.getMap(BACKWARD, 3);
  if (!m.offNode()) GTEST_SKIP() << "direction 3 is not split";
  Map copy(m);
  LatticeReal a = shift(r, BACKWARD, 3);
  LatticeReal b = copy(r);
  EXPECT_EQ(m.cachedExchanges(), 1u);
  EXPECT_EQ(copy.cachedExchanges(), 1u);
  releaseAllMapMessages();
  for (int mu = 0; mu < Nd; ++mu)
    for (int sign : {FORWARD, BACKWARD}) EXPECT_EQ(shift.getMap(sign, mu).cachedExchanges(), 0u);
  EXPECT_EQ(copy.cachedExchanges(), 0u);
  a = shift(r, BACKWARD, 3);
  b = copy(r);
  EXPECT_EQ(m.cachedExchanges(), 1u);
  expectShifted(a, BACKWARD, 3);
  expectShifted(b, BACKWARD, 3);
}

TEST(UniquifyList, FirstAppearanceOrder) {
  multi1d<int> l(7);
  const int v[7] = {3, 3, 1, 3, 2, 1, 2};
  for (int i = 0; i < 7; ++i) l[i] = v[i];
  multi1d<int> u = uniquify_list(l);
  ASSERT_EQ(u.size(), 3);
  EXPECT_EQ(u[0], 3);
  EXPECT_EQ(u[1], 1);
  EXPECT_EQ(u[2], 2);
}

}  // namespace
