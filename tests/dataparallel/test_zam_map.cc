// Shifts of fields by one site: values against the periodic neighbour's,
// round trips, the face traffic on split directions and buffer reuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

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

// The map in two halves, as stencils use it: the faces of all eight shifts
// in flight at once, each send buffer filled with values computed from the
// sent sites (here the source value plus 0.5 in word 0), and every
// destination site read through gatherIndex from the source field or the
// received face. On one node nothing travels and every index is on-node.
TEST_F(Shift, SplitApplicationWithEveryFaceInFlight) {
  typedef LatticeFermion::Subtype_t T;
  LatticeFermion f;
  fillFromCoords(f);
  const size_t S = sizeof(T);
  const int V = Layout::sitesOnNode();
  auto sent = [&](int site) {
    T v = f.elem(site);
    reinterpret_cast<double*>(&v)[0] += 0.5;
    return v;
  };
  std::vector<const Map*> maps;
  for (int mu = 0; mu < Nd; ++mu)
    for (int sign : {FORWARD, BACKWARD}) maps.push_back(&shift.getMap(sign, mu));
  for (const Map* m : maps) {
    char* buf = m->faceSendBuffer(S);
    EXPECT_EQ(buf == nullptr, !m->offNode());
    for (int k = 0; k < m->sendOffsets().size(); ++k)
      *reinterpret_cast<T*>(buf + k * S) = sent(m->sendOffsets()[k]);
    m->startFace(S);
  }
  // Finished in the reverse order of their start.
  std::vector<const char*> faces(maps.size());
  for (size_t i = maps.size(); i-- > 0;) faces[i] = maps[i]->finishFace(S);

  for (size_t i = 0; i < maps.size(); ++i) {
    const int mu = static_cast<int>(i) / 2;
    const int sign = i % 2 == 0 ? FORWARD : BACKWARD;
    LatticeFermion g;
    int remote = 0;
    for (int j = 0; j < V; ++j) {
      const int from = maps[i]->gatherIndex()[static_cast<size_t>(j)];
      if (from < V) {
        g.elem(j) = sent(from);
      } else {
        g.elem(j) = *reinterpret_cast<const T*>(faces[i] + static_cast<size_t>(from - V) * S);
        ++remote;
      }
    }
    EXPECT_EQ(remote, maps[i]->offNode() ? maps[i]->sendOffsets().size() : 0) << i;
    const LatticeFermion plain = shift(f, sign, mu);
    for (int j = 0; j < V; ++j) {
      T want = plain.elem(j);
      reinterpret_cast<double*>(&want)[0] += 0.5;
      ASSERT_EQ(std::memcmp(&g.elem(j), &want, S), 0) << "site " << j << " map " << i;
    }
  }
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
