// GoogleTest main that starts and stops the data-parallel layer.
#include <gtest/gtest.h>

#include "quiet_ranks.h"
#include "zam_init.h"
#include "zam_layout.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ZAM::ZAM_initialize(&argc, &argv);
  veltra_test::quietNonPrimary(ZAM::Layout::nodeNumber());
  int rc = RUN_ALL_TESTS();
  ZAM::ZAM_finalize();
  return rc;
}
