// Lattice layout, site numbering, and sets and subsets, on the lattice
// named by the environment variable ZAM_TEST_LATTICE ("4 4 4 8" when
// unset). The layout is created once per process; the test registration
// runs this binary for several lattices and process counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <tuple>
#include <vector>

#include "same_bits.h"
#include "zam_layout.h"
#include "zam_subset.h"

using namespace ZAM;

namespace {

std::vector<int> requestedExtents() {
  const char* env = std::getenv("ZAM_TEST_LATTICE");
  // The default applies only when the variable is unset. Reading stops at the first thing that is
  // not a whole number.
  std::istringstream in(env ? env : "4 4 4 8");
  std::vector<int> e;
  int v;
  while (in >> v) e.push_back(v);
  return e;
}

// GoogleTest runs SetUp before the first test, so the tests and the set objects they use find the
// layout in place. The size must be set before create(), which divides the lattice over the nodes.
class LayoutEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::vector<int> e = requestedExtents();
    multi1d<int> nrow(static_cast<int>(e.size()));
    for (int i = 0; i < nrow.size(); ++i) nrow[i] = e[i];
    Layout::setLattSize(nrow);
    Layout::create();
  }
};

// Initialising this constant registers the environment before main runs. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const ::testing::Environment* const layout_env =
    ::testing::AddGlobalTestEnvironment(new LayoutEnvironment);

multi1d<int> ints(std::initializer_list<int> l) {
  multi1d<int> a(static_cast<int>(l.size()));
  int i = 0;
  for (int v : l) a[i++] = v;
  return a;
}

bool same(const multi1d<int>& a, const multi1d<int>& b) {
  // Comparing sizes first keeps the loop from indexing past the end of the shorter array.
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

int parity(const multi1d<int>& c) { return (c[0] + c[1] + c[2] + c[3]) % 2; }

bool isLattice(std::initializer_list<int> l) {
  return same(Layout::lattSize(), ints(l));
}

// The node's sites of one colour, in increasing linear index, computed
// from the colouring directly.
std::vector<int> sitesOfColor(const SetFunc& f, int color) {
  std::vector<int> r;
  // The upward loop leaves the result sorted, which the table comparisons and the contiguity test
  // in CheckerboardOf32IsUnordered depend on.
  for (int i = 0; i < Layout::sitesOnNode(); ++i)
    if (f(Layout::siteCoords(Layout::nodeNumber(), i)) == color) r.push_back(i);
  return r;
}

// Copies the table so that two subsets can be compared by value; the tests that ask whether
// storage is shared compare the addresses of siteTable() instead.
std::vector<int> tableOf(const Subset& s) {
  std::vector<int> r;
  for (int j = 0; j < s.numSiteTable(); ++j) r.push_back(s.siteTable()[j]);
  return r;
}

// The colour is the global time coordinate and the count is the global extent. With the time
// direction split over nodes, a node therefore has empty subsets for the slices it does not hold.
class TimeSlices : public SetFunc {
 public:
  int operator()(const multi1d<int>& c) const override { return c[3]; }
  int numSubsets() const override { return Layout::lattSize()[3]; }
};

}  // namespace

// ---- Layout -------------------------------------------------------------------

// The memory test create() makes of the gauge field, for any bytes: no node
// is short of nothing, every node is short of more than any machine has,
// and every node names the same figure (the primary node's).
TEST(Layout, MemoryShortfallCountsTheNodesShortOfTheBytes) {
  const Layout::MemoryShortfall none = Layout::memoryShortfall(0);
  EXPECT_EQ(none.nodes_short, 0);
  EXPECT_TRUE(veltra_test::sameOnEveryNode(none.available));
  // A negative figure means the amount is unknown, and then the checks below have nothing to
  // compare with.
  if (none.available < 0) GTEST_SKIP() << "this system does not say how much memory is available";
  const Layout::MemoryShortfall all =
      Layout::memoryShortfall(std::numeric_limits<long long>::max());
  EXPECT_EQ(all.nodes_short, Layout::numNodes());
  EXPECT_GT(all.available, 0);
  EXPECT_TRUE(veltra_test::sameOnEveryNode(all.available));
  // What the gauge field of this lattice needs fits, as create() found.
  const long long gauge = static_cast<long long>(Layout::sitesOnNode()) * 4 * 18 * 8;
  // Per site this is 4 directions times 18 doubles times 8 bytes, or 576 bytes. The cast comes
  // first so that the whole product is formed in long long.
  EXPECT_EQ(Layout::memoryShortfall(gauge).nodes_short, 0);
}

TEST(Layout, GridInvariants) {
  std::vector<int> e = requestedExtents();
  // ASSERT rather than EXPECT, since the loops below index four directions.
  ASSERT_EQ(Layout::lattSize().size(), 4);
  int64_t nodes = 1, sub_vol = 1;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Layout::lattSize()[i], e[i]);
    // The product must give back the full extent, so a division with a remainder fails here.
    EXPECT_EQ(Layout::logicalSize()[i] * Layout::subgridLattSize()[i], e[i]) << "direction " << i;
    nodes *= Layout::logicalSize()[i];
    sub_vol *= Layout::subgridLattSize()[i];
  }
  // The numbering pairs neighbouring sites in direction 0, one even and one odd, so each node's
  // block needs an even extent there.
  EXPECT_EQ(Layout::subgridLattSize()[0] % 2, 0);
  EXPECT_EQ(nodes, Layout::numNodes());
  EXPECT_EQ(sub_vol, Layout::sitesOnNode());
  EXPECT_EQ(Layout::vol(), e[0] * e[1] * e[2] * e[3]);
  EXPECT_EQ(Layout::vol(), Layout::numNodes() * Layout::sitesOnNode());
  EXPECT_TRUE(same(Layout::nodeCoord(), Layout::getLogicalCoordFrom(Layout::nodeNumber())));
  EXPECT_EQ(Layout::primaryNode(), Layout::nodeNumber() == 0);
  EXPECT_TRUE(same(Layout::minimalLayoutMapping(), ints({2, 1, 1, 1})));
}

TEST(Layout, NodesNumberedLexicographicallyDirectionZeroFastest) {
  const multi1d<int>& P = Layout::logicalSize();
  for (int k = 0; k < Layout::numNodes(); ++k) {
    multi1d<int> x = Layout::getLogicalCoordFrom(k);
    // The nested form weights each coordinate by the extents before it. On a 1 x 2 x 2 x 4 grid
    // node 5 is (0, 1, 0, 1), since 1 + 2 * (0 + 2 * 1) = 5.
    EXPECT_EQ(x[0] + P[0] * (x[1] + P[1] * (x[2] + P[2] * x[3])), k);
    EXPECT_EQ(Layout::getNodeNumberFrom(x), k);
  }
}

TEST(Layout, LocalSiteAndCrtesnAreInverse) {
  multi1d<int> box = ints({3, 5, 2});
  // 17 = 2 + 3 * 5 gives x = 2, and the quotient 5 = 0 + 5 * 1 gives y = 0 and z = 1.
  EXPECT_TRUE(same(crtesn(17, box), ints({2, 0, 1})));
  for (int k = 0; k < 30; ++k) EXPECT_EQ(local_site(crtesn(k, box), box), k);
}

// Every site of the lattice goes to exactly one (node, index) pair, and
// back to itself.
TEST(Layout, GlobalNumberingIsABijection) {
  const multi1d<int>& L = Layout::lattSize();
  const int V = Layout::sitesOnNode();
  // One counter for each (node, index) slot, with the slots of a node side by side. There are
  // exactly as many slots as lattice sites.
  std::vector<char> seen(static_cast<size_t>(Layout::vol()), 0);
  for (int k = 0; k < Layout::vol(); ++k) {
    multi1d<int> c = crtesn(k, L);
    const int node = Layout::nodeNumber(c);
    const int i = Layout::linearSiteIndex(c);
    ASSERT_GE(node, 0);
    ASSERT_LT(node, Layout::numNodes());
    ASSERT_GE(i, 0);
    ASSERT_LT(i, V);
    // This overload takes the lexicographic number of the site in the whole lattice, not an index
    // on the node.
    ASSERT_EQ(Layout::linearSiteIndex(k), i);
    ASSERT_TRUE(same(Layout::siteCoords(node, i), c)) << "site " << k;
    // The increment returns the old count, so a second site landing in the same slot fails. With
    // vol() sites, vol() slots and no repeat, every slot is used.
    ASSERT_EQ(seen[static_cast<size_t>(node) * V + i]++, 0) << "site " << k;
    for (int mu = 0; mu < 4; ++mu)
      ASSERT_EQ(Layout::nodeCoord(c)[mu], c[mu] / Layout::subgridLattSize()[mu]);
  }
}

TEST(Layout, EvenSitesComeFirst) {
  const int V = Layout::sitesOnNode();
  for (int k = 0; k < Layout::vol(); ++k) {
    multi1d<int> c = crtesn(k, Layout::lattSize());
    // Parity comes from the global coordinates while the index is local to a node, so each node
    // must have its own even sites in its first half.
    ASSERT_EQ(Layout::linearSiteIndex(c) < V / 2, parity(c) == 0) << "site " << k;
  }
}

// Independent of the index arithmetic: sort the node's block by
// (parity, t, z, y, x/2) and compare ranks with the linear indices.
TEST(Layout, OrderWithinEachHalfIsLexicographicInHalvedBlock) {
  const multi1d<int>& s = Layout::subgridLattSize();
  const multi1d<int>& o = Layout::nodeCoord();
  using Key = std::tuple<int, int, int, int, int>;
  std::vector<std::pair<Key, std::array<int, 4>>> sites;
  for (int t = 0; t < s[3]; ++t)
    for (int z = 0; z < s[2]; ++z)
      for (int y = 0; y < s[1]; ++y)
        for (int x = 0; x < s[0]; ++x) {
          // The node's origin is added so that parity is taken from global coordinates. In a block
          // with an odd extent in y, z or t the origin can be odd, and local parity would then be
          // the wrong way round.
          std::array<int, 4> c = {o[0] * s[0] + x, o[1] * s[1] + y, o[2] * s[2] + z,
                                  o[3] * s[3] + t};
          // Of the two sites that share x / 2, one is even and one is odd, so parity and x / 2
          // together identify x. All keys differ, and the coordinates stored beside them never
          // influence the sort.
          sites.push_back({Key((c[0] + c[1] + c[2] + c[3]) % 2, t, z, y, x / 2), c});
        }
  std::sort(sites.begin(), sites.end());
  for (size_t r = 0; r < sites.size(); ++r) {
    const std::array<int, 4>& c = sites[r].second;
    ASSERT_EQ(Layout::linearSiteIndex(ints({c[0], c[1], c[2], c[3]})), static_cast<int>(r));
    ASSERT_EQ(Layout::nodeNumber(ints({c[0], c[1], c[2], c[3]})), Layout::nodeNumber());
  }
}

TEST(Layout, NumberingExamplesOnOneNode) {
  if (!(isLattice({4, 2, 2, 2}) && Layout::numNodes() == 1))
    GTEST_SKIP() << "the examples are for a 4x2x2x2 lattice on one node";
  EXPECT_EQ(Layout::sitesOnNode(), 32);
  // Each half is a 2 x 2 x 2 x 2 block with x halved, and odd sites start at 16. So (2, 0, 0, 0)
  // is even with x / 2 = 1 and gets 1, (1, 1, 0, 0) is even and gets 0 + 2 * 1 = 2, and (0, 1, 0,
  // 0) is odd and gets 16 + 2 = 18.
  EXPECT_EQ(Layout::linearSiteIndex(ints({2, 0, 0, 0})), 1);
  EXPECT_EQ(Layout::linearSiteIndex(ints({1, 0, 0, 0})), 16);
  EXPECT_EQ(Layout::linearSiteIndex(ints({1, 1, 0, 0})), 2);
  EXPECT_EQ(Layout::linearSiteIndex(ints({0, 1, 0, 0})), 18);
  EXPECT_TRUE(same(Layout::siteCoords(0, 18), ints({0, 1, 0, 0})));
}

TEST(Layout, WorkedExampleGrid) {
  if (!(isLattice({8, 8, 8, 16}) && Layout::numNodes() == 16))
    GTEST_SKIP() << "the worked example is 8x8x8x16 on 16 nodes";
  // The directions divide as 8/1, 8/2, 8/2 and 16/4, which gives blocks of 8 x 4 x 4 x 4.
  EXPECT_TRUE(same(Layout::logicalSize(), ints({1, 2, 2, 4})));
  EXPECT_TRUE(same(Layout::subgridLattSize(), ints({8, 4, 4, 4})));
  EXPECT_EQ(Layout::sitesOnNode(), 512);
}

// ---- Sets and subsets -----------------------------------------------------------

TEST(Sets, DefaultSubsetsCoverTheirHalves) {
  const int V = Layout::sitesOnNode();
  EXPECT_EQ(rb.numSubsets(), 2);
  EXPECT_EQ(set_all.numSubsets(), 1);
  EXPECT_EQ(rb[0].start(), 0);
  // end() is the last site of the range, not one past it, so a loop over a subset runs while i <=
  // end().
  EXPECT_EQ(rb[0].end(), V / 2 - 1);
  EXPECT_EQ(rb[1].start(), V / 2);
  EXPECT_EQ(rb[1].end(), V - 1);
  EXPECT_EQ(all.start(), 0);
  EXPECT_EQ(all.end(), V - 1);
  EXPECT_EQ(even.start(), 0);
  EXPECT_EQ(even.end(), V / 2 - 1);
  EXPECT_EQ(odd.start(), V / 2);
  EXPECT_EQ(odd.end(), V - 1);
  EXPECT_EQ(rb[1].color(), 1);
  EXPECT_TRUE(all.hasOrderedRep());

  ASSERT_EQ(all.numSiteTable(), V);
  for (int i = 0; i < V; ++i) EXPECT_EQ(all.siteTable()[i], i);
  ASSERT_EQ(odd.numSiteTable(), V / 2);
  EXPECT_EQ(odd.siteTable()[0], V / 2);
  // The copies refer to the tables of their sets.
  EXPECT_EQ(&even.siteTable(), &rb[0].siteTable());
  EXPECT_EQ(&all.siteTable(), &set_all[0].siteTable());

  // The colouring is indexed by linear site index on this node, while the colour itself follows
  // from the global coordinates.
  for (int i = 0; i < V; ++i)
    EXPECT_EQ(rb.latticeColoring()[i], parity(Layout::siteCoords(Layout::nodeNumber(), i)));
}

TEST(Sets, CheckerboardOf32IsUnordered) {
  const int V = Layout::sitesOnNode();
  Set32CBFunc f;
  ASSERT_EQ(mcb.numSubsets(), 32);
  int total = 0, unordered_nonempty = 0, nonempty = 0;
  for (int k = 0; k < 32; ++k) {
    const UnorderedSubset& s = mcb[k];
    std::vector<int> expect = sitesOfColor(f, k);
    EXPECT_EQ(tableOf(s), expect) << "colour " << k;
    EXPECT_EQ(s.color(), k);
    total += s.numSiteTable();
    // The sites are distinct and ascending, so they have no gaps exactly when last minus first
    // equals the count minus one: 4, 5, 6 passes and 4, 6 does not. The empty test stands first
    // because front() and back() need an element; a single site counts as contiguous.
    const bool contiguous =
        !expect.empty() && expect.back() - expect.front() == static_cast<int>(expect.size()) - 1;
    EXPECT_EQ(s.hasOrderedRep(), contiguous) << "colour " << k;
    if (contiguous) {
      EXPECT_EQ(s.start(), expect.front());
      EXPECT_EQ(s.end(), expect.back());
    } else {
      // Both an empty colour and one with gaps report -1, so callers must check hasOrderedRep()
      // before looping from start() to end().
      EXPECT_EQ(s.start(), -1);
      EXPECT_EQ(s.end(), -1);
    }
    if (!expect.empty()) ++nonempty;
    if (!expect.empty() && !contiguous) ++unordered_nonempty;
  }
  // Together with the table comparisons this shows that each site on the node belongs to exactly
  // one colour.
  EXPECT_EQ(total, V);
  if (isLattice({2, 2, 2, 2})) {
    // A block 2 wide in every direction: one site per non-empty colour.
    EXPECT_EQ(nonempty, 16);
    for (int k = 0; k < 32; ++k) EXPECT_LE(mcb[k].numSiteTable(), 1);
  }
  // Makes sure the branch for colours with gaps is really exercised on this lattice, and not
  // passed over because every colour happened to be contiguous.
  if (isLattice({4, 4, 4, 8}) && Layout::numNodes() == 1) {
    EXPECT_GT(unordered_nonempty, 0);
  }
}

TEST(Sets, TimeSlicesAreUnorderedSubsets) {
  TimeSlices f;
  UnorderedSet slices;
  slices.make(f);
  const int Lt = Layout::lattSize()[3];
  ASSERT_EQ(slices.numSubsets(), Lt);
  int total = 0;
  for (int t = 0; t < Lt; ++t) {
    EXPECT_EQ(tableOf(slices[t]), sitesOfColor(f, t)) << "slice " << t;
    // Even and odd sites of a slice lie in the two halves of the numbering.
    EXPECT_FALSE(slices[t].hasOrderedRep()) << "slice " << t;
    total += slices[t].numSiteTable();
    // Only a single node holds whole slices; on the 4 x 4 x 4 x 8 lattice that is 512 / 8 = 64
    // sites each.
    if (Layout::numNodes() == 1) {
      EXPECT_EQ(slices[t].numSiteTable(), Layout::vol() / Lt);
    }
  }
  EXPECT_EQ(total, Layout::sitesOnNode());
  for (int i = 0; i < Layout::sitesOnNode(); ++i)
    EXPECT_EQ(slices.latticeColoring()[i], Layout::siteCoords(Layout::nodeNumber(), i)[3]);
}

TEST(Sets, CopiesReferToTheirOwnTablesAndRemakeReplaces) {
  UnorderedSet copy;
  // Assignment to an empty set and the copy constructor in the next line are separate paths, and
  // both must point the subsets at the new set's tables.
  copy = mcb;
  OrderedSet rb_copy(rb);
  for (int k = 0; k < 32; ++k) {
    // Different addresses with equal contents: a copied subset that still referred to the source's
    // table would depend on the source staying alive and unchanged.
    EXPECT_NE(&copy[k].siteTable(), &mcb[k].siteTable());
    EXPECT_EQ(tableOf(copy[k]), tableOf(mcb[k]));
    EXPECT_EQ(copy[k].hasOrderedRep(), mcb[k].hasOrderedRep());
  }
  EXPECT_NE(&rb_copy[1].siteTable(), &rb[1].siteTable());
  EXPECT_EQ(rb_copy[1].start(), rb[1].start());
  EXPECT_EQ(tableOf(rb_copy[1]), tableOf(rb[1]));

  // Remaking goes from 32 subsets to 2, so nothing of the old colouring may remain. The last check
  // confirms that the source of the copy is left alone.
  copy.make(SetRBFunc());
  ASSERT_EQ(copy.numSubsets(), 2);
  EXPECT_TRUE(copy[1].hasOrderedRep());
  EXPECT_EQ(copy[1].start(), Layout::sitesOnNode() / 2);
  EXPECT_EQ(mcb.numSubsets(), 32);
}
