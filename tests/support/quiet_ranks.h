// Keeps GoogleTest output to rank 0 so a run on N processes prints once.
// A failure on any rank still fails the job through its exit status.
#ifndef VELTRA_TESTS_QUIET_RANKS_H
#define VELTRA_TESTS_QUIET_RANKS_H

#include <gtest/gtest.h>

namespace veltra_test {

inline void quietNonPrimary(int rank) {
  if (rank == 0) return;
  auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
  delete listeners.Release(listeners.default_result_printer());
}

}  // namespace veltra_test

#endif
