// Stopwatch interval arithmetic, flop counting and the profiling hooks.
#include <gtest/gtest.h>

#include <sstream>

#include "zam_layout.h"
#include "zam_profile.h"
#include "zam_stdio.h"
#include "zam_timer.h"

using namespace ZAM;

namespace {

TEST(StopWatch, IntervalBorrowsAcrossASecond) {
  // Two whole seconds minus 800000 microseconds: (12 - 10) + (100000 - 900000) / 1e6 = 1.2.
  EXPECT_DOUBLE_EQ(StopWatch::secondsBetween(10, 900000, 12, 100000), 1.2);
  EXPECT_DOUBLE_EQ(StopWatch::microsecondsBetween(10, 900000, 12, 100000), 1200000.0);
  // Fewer microseconds in the same second is a negative interval, no error.
  EXPECT_NEAR(StopWatch::secondsBetween(5, 500, 5, 100), -0.0004, 1e-12);
}

TEST(StopWatch, MeasuresElapsedTimeAndRestarts) {
  StopWatch w;
  w.start();
  // The volatile variable keeps the compiler from removing the loop, so there is work to time.
  volatile double x = 0;
  for (int i = 0; i < 100000; ++i) x = x + i;
  w.stop();
  const double t = w.getTimeInSeconds();
  // Zero is accepted because a coarse clock may not advance during so short a loop.
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, 10.0);
  EXPECT_NEAR(w.getTimeInMicroseconds(), t * 1e6, 1.0);
  w.stop();  // a stopped watch takes a new stop time
  // The second stop() keeps the original start time, so the interval can only grow or stay equal.
  EXPECT_GE(w.getTimeInSeconds(), t);
}

// The counter asks nothing of a subset but numSiteTable(), so this small type is enough.
struct FakeSubset {
  int numSiteTable() const { return 256; }
};

TEST(FlopCounter, CountsAndReportsTheJobRate) {
  FlopCounter f;
  EXPECT_EQ(f.getFlops(), 0u);
  f.addSiteFlops(100, FakeSubset());
  // 100 operations on each of 256 sites make 25600.
  EXPECT_EQ(f.getFlops(), 25600u);
  f.reset();
  f.addFlops(2000000);
  std::ostringstream out;
  ZARIR::cout.init(&out);
  // 2000000 operations in 2 seconds are 1 Mflops per process, so the job total expected below
  // equals the number of nodes.
  f.report("cg", 2.0);
  ZARIR::cout.init(&std::cout);
  if (Layout::primaryNode()) {
    const std::string s = out.str();
    EXPECT_NE(s.find("ZAM:FlopCount:cg Performance/CPU: t=2(s) Flops=2000000 => 1 Mflops/cpu.\n"),
              std::string::npos)
        << s;
    std::ostringstream total;
    total << "ZAM:FlopCount:cg Total performance:  " << Layout::numNodes() << " Mflops = ";
    EXPECT_NE(s.find(total.str()), std::string::npos) << s;
  } else {
    EXPECT_TRUE(out.str().empty());
  }
}

TEST(Profile, HooksKeepLevelZero) {
  // The requested level is not stored: the setter returns 0 and the getter still gives 0
  // afterwards.
  EXPECT_EQ(setProfileLevel(3), 0);
  EXPECT_EQ(getProfileLevel(), 0);
  EXPECT_EQ(setProgramProfileLevel(2), 0);
  EXPECT_EQ(getProgramProfileLevel(), 0);
  pushProfileInfo(1, "f", "g", 1);
  popProfileInfo();
}

}  // namespace
