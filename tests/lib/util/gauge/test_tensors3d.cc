// The three-index tensors (util/gauge/tensors3d.h): their entries and
// symmetries; one process.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <random>

#include "gauge_test_util.h"
#include "util/gauge/tensors3d.h"

using namespace gaugetest;

namespace {

// ---- Tensors ------------------------------------------------------------------------------
TEST(Tensors, EntriesAndSymmetries) {
  EXPECT_EQ(Veltra::antiSymTensor3d(0, 1, 2), 1);
  // Exchanging 0 and 2 turns (0, 1, 2) into (2, 1, 0), an odd permutation, hence -1.
  EXPECT_EQ(Veltra::antiSymTensor3d(2, 1, 0), -1);
  EXPECT_EQ(Veltra::antiSymTensor3d(0, 0, 1), 0);
  EXPECT_EQ(Veltra::symTensor3d(2, 0, 1), 1);
  EXPECT_EQ(Veltra::symTensor3d(1, 1, 1), 0);
  int nonzero = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) {
        const int e = Veltra::antiSymTensor3d(i, j, k);
        // Swaps of neighbouring indices generate every permutation, so these two checks cover all
        // index pairs; where two neighbours are equal, e = -e forces 0.
        EXPECT_EQ(e, -Veltra::antiSymTensor3d(j, i, k));
        EXPECT_EQ(e, -Veltra::antiSymTensor3d(i, k, j));
        EXPECT_EQ(Veltra::symTensor3d(i, j, k), e < 0 ? -e : e);
        nonzero += e != 0;
      }
  // The sign relations would also hold for a tensor of zeros; of 27 triples only the 3! = 6 with
  // distinct indices count.
  EXPECT_EQ(nonzero, 6);
  // E(0) = diag(1, -1, 0), E(1) = diag(0, 1, -1).
  const int E[2][3] = {{1, -1, 0}, {0, 1, -1}};
  // Off-diagonal entries must vanish too: (1, 2, 2) expects -1, (1, 1, 2) expects 0.
  for (int a = 0; a < 2; ++a)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(Veltra::ETensor3d(a, j, k), j == k ? E[a][j] : 0);
}


}  // namespace
