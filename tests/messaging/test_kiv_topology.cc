// KIV node numbering, grid choice and logical topology. Runs on 1, 2, 4
// and 16 processes; the grid of 2^4 needs 16.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kiv.h"
#include "kiv_internal.h"
#include "kiv_test_util.h"

namespace {

using kivtest::me;
using kivtest::nodes;

// Node numbering: lexicographic, dimension 0 fastest.
TEST(KivTopology, NodeNumbering) {
  const int e4[4] = {2, 2, 2, 2};
  int c[4];
  // 5 = 1 + 0 * 2 + 1 * 4 + 0 * 8, hence the coordinates 1, 0, 1, 0.
  crtesn_coord(5, c, e4, 4);
  EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int>{1, 0, 1, 0}));
  const int e3[3] = {3, 2, 5};
  for (int node = 0; node < 30; ++node) {
    crtesn_coord(node, c, e3, 3);
    // The unequal extents 3, 2, 5 expose a mix-up of directions that 2, 2, 2, 2 would hide.
    // Coordinates 2, 1, 4 give 2 + 3 * (1 + 2 * 4) = 29, the last node.
    EXPECT_EQ(c[0] + 3 * (c[1] + 2 * c[2]), node);
    EXPECT_EQ(crtesn_pos(c, e3, 3), node);
  }
}

// In a case that succeeds, P holds the nodes and S the local extent per direction, with P[i] *
// S[i] equal to extents[i]. Failing cases leave both empty, as they are not compared.
struct GridCase {
  std::vector<int> extents;
  int nodes;
  int status;
  std::vector<int> P, S;
};

TEST(KivTopology, GridChoice) {
  // For 6 nodes on 6, 4, 4, 4 the factor 3 fits only direction 0, and the 2 goes to the last of
  // the tied 4s. The failures have a prime factor with nowhere to go: 32 nodes exceed the 16 sites
  // of 2, 2, 2, 2, no extent of 4, 8, 8, 16 is divisible by 3, and an empty grid has no direction
  // at all.
  const std::vector<GridCase> cases = {
      {{4, 8, 8, 16}, 1, 0, {1, 1, 1, 1}, {4, 8, 8, 16}},
      {{4, 8, 8, 16}, 2, 0, {1, 1, 1, 2}, {4, 8, 8, 8}},
      {{4, 8, 8, 16}, 4, 0, {1, 1, 1, 4}, {4, 8, 8, 4}},
      {{4, 8, 8, 16}, 16, 0, {1, 2, 2, 4}, {4, 4, 4, 4}},
      {{6, 4, 4, 4}, 6, 0, {3, 1, 1, 2}, {2, 4, 4, 2}},
      // 3 to the last of the tied 6s, then 2 to the 8, then the tie of 6s
      // goes on to direction 2 while direction 1 is unsplit.
      {{8, 6, 6, 6}, 12, 0, {2, 1, 2, 3}, {4, 6, 3, 2}},
      {{2, 2, 2, 2}, 32, 4097, {}, {}},
      {{4, 8, 8, 16}, 6, 4097, {}, {}},
      {{}, 2, 4097, {}, {}},
  };
  for (const GridCase& c : cases) {
    int nd = static_cast<int>(c.extents.size());
    std::vector<int> P(nd), S(nd);
    // The capture must end before the ASSERT below, which can leave the test: gtest allows only
    // one capture of stderr at a time.
    testing::internal::CaptureStderr();
    int rc = kiv_choose_grid(c.extents.data(), nd, c.nodes, P.data(), S.data());
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(rc, c.status) << "nodes " << c.nodes;
    if (rc == 0) {
      EXPECT_EQ(P, c.P) << "nodes " << c.nodes;
      EXPECT_EQ(S, c.S) << "nodes " << c.nodes;
      EXPECT_TRUE(err.empty());
    } else {
      EXPECT_NE(err.find(" error: Not enough prime factors for KIV_layout_grid\n"),
                std::string::npos);
    }
  }
  // A prime factor above 53 cannot be laid out: the grid no longer
  // multiplies up to the node count, which the declaration then rejects.
  const int e[4] = {64, 64, 64, 64};
  int P[4], S[4];
  ASSERT_EQ(kiv_choose_grid(e, 4, 59, P, S), 0);
  EXPECT_NE(P[0] * P[1] * P[2] * P[3], 59);
}

// Checks this node's coordinates and neighbours against the declared grid.
void expectConsistentTopology(const std::vector<int>& dims) {
  int nd = static_cast<int>(dims.size());
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(KIV_logical_topology_is_declared(), 1);
  ASSERT_EQ(KIV_get_logical_number_of_dimensions(), nd);
  EXPECT_EQ(std::vector<int>(KIV_get_logical_dimensions(), KIV_get_logical_dimensions() + nd),
            dims);
  // The caller owns this array and must release it with free, unlike the one from
  // KIV_get_logical_coordinates, which is only read.
  int* mine = KIV_get_logical_coordinates_from(me());
  ASSERT_NE(mine, nullptr);
  std::vector<int> c(mine, mine + nd);
  std::free(mine);
  EXPECT_EQ(std::vector<int>(KIV_get_logical_coordinates(), KIV_get_logical_coordinates() + nd), c);
  EXPECT_EQ(KIV_get_node_number_from(c.data()), me());
  for (int mu = 0; mu < nd; ++mu) {
    std::vector<int> f = c, b = c;
    f[mu] = (c[mu] + 1) % dims[mu];
    // Adding the extent first keeps the left side of % from going negative: at coordinate 0 of 4
    // it gives 3, while -1 % 4 is -1. In a direction of extent 1 both neighbours are the node
    // itself.
    b[mu] = (c[mu] + dims[mu] - 1) % dims[mu];
    EXPECT_EQ(kiv_neighbor(mu, +1), KIV_get_node_number_from(f.data())) << mu;
    EXPECT_EQ(kiv_neighbor(mu, -1), KIV_get_node_number_from(b.data())) << mu;
  }
  // Valid directions are 0 to nd - 1; the values on either side give -1 instead of a node.
  EXPECT_EQ(kiv_neighbor(nd, +1), -1);
  EXPECT_EQ(kiv_neighbor(-1, +1), -1);
}

// The expected grids hold only if no topology has been declared yet in this process, because
// KIV_layout_grid keeps a declared one, as the next test shows. This test must therefore run
// before those that declare a topology.
TEST(KivTopology, LayoutGridOnThisMachine) {
  const int E[4] = {4, 8, 8, 16};
  ASSERT_EQ(KIV_layout_grid(E, 4), 0);
  std::vector<int> P;
  switch (nodes()) {
    case 1: P = {1, 1, 1, 1}; break;
    case 2: P = {1, 1, 1, 2}; break;
    case 4: P = {1, 1, 1, 4}; break;
    case 16: P = {1, 2, 2, 4}; break;
    default: GTEST_SKIP() << "no expectation for " << nodes() << " nodes";
  }
  expectConsistentTopology(P);
  const int* S = KIV_get_subgrid_dimensions();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(S[i] * P[i], E[i]);
  EXPECT_EQ(KIV_get_number_of_subgrid_sites(), 4 * 8 * 8 * 16 / nodes());
}

TEST(KivTopology, DeclaredTopologyIsUsedByLayout) {
  const int grid[2] = {1, nodes()};
  ASSERT_EQ(KIV_declare_logical_topology(grid, 2), 0);
  expectConsistentTopology({1, nodes()});
  // The lattice has more directions than the topology. The additional ones stay unsplit, so on 4
  // nodes 3, 16, 5, 2 becomes 3, 4, 5, 2 locally.
  const int E[4] = {3, 4 * nodes(), 5, 2};
  ASSERT_EQ(KIV_layout_grid(E, 4), 0);
  expectConsistentTopology({1, nodes()});
  const int* S = KIV_get_subgrid_dimensions();
  EXPECT_EQ(std::vector<int>(S, S + 4), (std::vector<int>{3, 4, 5, 2}));

  testing::internal::CaptureStderr();
  // One lattice direction cannot cover the two logical ones.
  EXPECT_EQ(KIV_layout_grid(E, 1), 4097);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(" error: grid dimension is less than logical dimension\n"), std::string::npos);
  // 4 * N + 1 leaves remainder 1 on N nodes, but a single node divides every extent, so the error
  // cannot arise there.
  if (nodes() > 1) {
    const int odd[4] = {3, 4 * nodes() + 1, 5, 2};
    testing::internal::CaptureStderr();
    EXPECT_EQ(KIV_layout_grid(odd, 4), 4097);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(" error: grid size does not fit on logical topology\n"), std::string::npos);
  }
}

TEST(KivTopology, BadDeclarationsKeepThePreviousTopology) {
  const int good[1] = {nodes()};
  ASSERT_EQ(KIV_declare_logical_topology(good, 1), 0);
  // The pointer is kept to show that a rejected declaration neither replaces the stored array nor
  // changes its contents.
  const int* before = KIV_get_logical_dimensions();
  const int zero[2] = {nodes(), 0};
  const int big[1] = {nodes() + 1};
  struct Case {
    const int* extents;
    int ndim;
    const char* message;
  } cases[] = {
      {good, -1, "KIV_declare_logical_topology: invalid ndim = -1\n"},
      {zero, 2, "KIV_declare_logical_topology: invalid length\n"},
      {big, 1, "KIV_declare_logical_topology: requested machine size not equal to number of nodes\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(KIV_declare_logical_topology(c.extents, c.ndim), 4111);
    std::string err = testing::internal::GetCapturedStderr();
    // The text is searched for, not compared whole, because a prefix with node and host comes
    // before it.
    EXPECT_NE(err.find(std::string(" error: ") + c.message), std::string::npos) << err;
  }
  EXPECT_EQ(KIV_get_logical_number_of_dimensions(), 1);
  EXPECT_EQ(KIV_get_logical_dimensions(), before);
  EXPECT_EQ(before[0], nodes());
  // Nodes run from 0 to nodes() - 1, so this number is one too high and there is no array to free.
  EXPECT_EQ(KIV_get_logical_coordinates_from(nodes()), nullptr);
}

TEST(KivTopology, SixteenNodesAsTwoToTheFour) {
  if (nodes() != 16) GTEST_SKIP() << "needs 16 nodes";
  const int grid[4] = {2, 2, 2, 2};
  ASSERT_EQ(KIV_declare_logical_topology(grid, 4), 0);
  expectConsistentTopology({2, 2, 2, 2});
  int* c5 = KIV_get_logical_coordinates_from(5);
  EXPECT_EQ(std::vector<int>(c5, c5 + 4), (std::vector<int>{1, 0, 1, 0}));
  std::free(c5);
  // Node 5 sits at 1, 0, 1, 0. One step back in direction 0 gives 0, 0, 1, 0, which is node 4; one
  // step forward in direction 2 wraps from 1 to 0 and gives 1, 0, 0, 0, which is node 1.
  if (me() == 5) {
    EXPECT_EQ(kiv_neighbor(0, -1), 4);
    EXPECT_EQ(kiv_neighbor(2, +1), 1);
  }
}

}  // namespace
