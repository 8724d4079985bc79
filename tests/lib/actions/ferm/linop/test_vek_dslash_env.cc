// The shared use count of the Wilson kernel (the first hopping term starts
// it, the last one stops it, however many come and go), the kernel record
// of the layout, and the link packing (transposed, scaled per direction).
// A 4^3 x 8 lattice on 1 and 2 processes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "actions/ferm/linop/vek_dslash_env.h"

using namespace ZAM;
namespace Env = Veltra::VEKDslashEnv;

namespace {

class LatticeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    multi1d<int> nrow(Nd);
    nrow[0] = nrow[1] = nrow[2] = 4;
    nrow[3] = 8;
    Layout::setLattSize(nrow);
    Layout::create();
  }
};
::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new LatticeEnvironment);

TEST(VEKDslashEnv, FirstUserStartsAndLastStopsTheKernel) {
  ASSERT_EQ(Env::refcount, 0);
  ASSERT_EQ(wfm_vec_started(), 0);
  WilsonArg a, b, c;
  Env::fillArg(a);
  Env::fillArg(b);
  Env::fillArg(c);

  Env::acquire(a);  // starts
  EXPECT_EQ(Env::refcount, 1);
  EXPECT_EQ(wfm_vec_started(), 1);
  Env::acquire(b);  // a second start would be fatal
  Env::acquire(c);
  EXPECT_EQ(Env::refcount, 3);
  Env::release(b);
  Env::release(a);
  EXPECT_EQ(Env::refcount, 1);
  EXPECT_EQ(wfm_vec_started(), 1);
  Env::release(c);  // the last one
  EXPECT_EQ(Env::refcount, 0);
  EXPECT_EQ(wfm_vec_started(), 0);
  Env::release(c);  // nothing left to stop
  EXPECT_EQ(Env::refcount, 0);

  Env::acquire(a);  // and it starts again
  EXPECT_EQ(wfm_vec_started(), 1);
  Env::release(a);
  EXPECT_EQ(wfm_vec_started(), 0);
}

TEST(VEKDslashEnv, RecordDescribesTheLayout) {
  WilsonArg a;
  Env::fillArg(a);
  for (int mu = 0; mu < Nd; ++mu) {
    EXPECT_EQ(a.nodeExtent[mu], Layout::subgridLattSize()[mu]);
    EXPECT_EQ(a.wrapOnNode[mu], Layout::logicalSize()[mu] == 1 ? 1 : 0);
  }
  EXPECT_EQ(a.modeByte0, 0);
  EXPECT_EQ(a.modeByte1, wfm_bgl_def);
  EXPECT_EQ(a.modeWord, 1);
}

// Block k holds w_mu u_mu(k)^T for mu = 0..3, then (w_mu u_mu(k - mu)^dag)^T:
// the back-shifted link conjugated, not transposed.
TEST(VEKDslashEnv, PacksScaledTransposesAndBackShiftedAdjoints) {
  multi1d<LatticeColorMatrix> u(Nd);
  for (int mu = 0; mu < Nd; ++mu) gaussian(u[mu]);
  for (const std::vector<double>& w :
       {std::vector<double>{1, 1, 1, 1}, std::vector<double>{0.5, 0.5, 0.5, 1},
        std::vector<double>{0.3, 0.3, 0.3, 0.3}}) {
    std::vector<double> p(static_cast<size_t>(Layout::sitesOnNode()) * 144, -7.0);
    Env::packLinks(u, w.data(), p.data());
    for (int slot = 0; slot < 2 * Nd; ++slot) {
      const int mu = slot % Nd;
      for (int k = 0; k < Layout::sitesOnNode(); ++k) {
        // The site whose link lands here: k itself, or k - mu found from
        // the coordinates (checked where it lies on this node).
        int c[Nd];
        Layout::siteCoordsOf(Layout::nodeNumber(), k, c);
        multi1d<int> from(Nd);
        for (int nu = 0; nu < Nd; ++nu) from[nu] = c[nu];
        if (slot >= Nd) from[mu] = (c[mu] + Layout::lattSize()[mu] - 1) % Layout::lattSize()[mu];
        if (Layout::nodeNumber(from) != Layout::nodeNumber()) continue;
        const double* m =
            reinterpret_cast<const double*>(&u[mu].elem(Layout::linearSiteIndex(from)));
        const bool adjoint = slot >= Nd;
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j)
            for (int c = 0; c < 2; ++c) {
              const double v = w[mu] * m[2 * (adjoint ? 3 * i + j : 3 * j + i) + c];
              ASSERT_EQ(p[144 * static_cast<size_t>(k) + 18 * slot + 2 * (3 * i + j) + c],
                        adjoint && c == 1 ? -v : v)
                  << "site " << k << " slot " << slot << " (" << i << "," << j << ")";
            }
      }
    }
  }
}

}  // namespace
