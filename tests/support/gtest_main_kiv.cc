// GoogleTest main that starts and stops only the message-passing layer.
#include <gtest/gtest.h>

#include "kiv.h"
#include "quiet_ranks.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int provided = 0;
  if (KIV_init_msg_passing(&argc, &argv, 0, &provided) != 0) return 1;
  veltra_test::quietNonPrimary(KIV_get_node_number());
  int rc = RUN_ALL_TESTS();
  KIV_finalize_msg_passing();
  return rc;
}
