// The sink smearing aggregate: it registers the point and shell sink keys.
#include <gtest/gtest.h>

#include "meas/sinks/sink_smearing_aggregate.h"
#include "sink_test_util.h"

namespace {

using namespace sinktest;

TEST_F(Sinks, AggregateListsTheSinkKeys) {
  EXPECT_TRUE(Veltra::QuarkSinkSmearingEnv::registerAll());
  EXPECT_EQ(Veltra::ThePropSourceSinkFactory::Instance().keys(),
            (std::vector<std::string>{"POINT_SINK", "SHELL_SINK"}));
}

}  // namespace
