// The simple meson sequential sources on a 4^3 x 8 lattice: every key
// against gamma5 Gamma(n)^dagger gamma5 q gamma5 on the sink slice times
// the plane wave, assembled site by site from the gathered propagator, and
// the gamma index each key stands for.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "meas/hadron/hadron_seqsource_aggregate.h"
#include "meas/hadron/simple_meson_seqsource_w.h"
#include "reference_dslash_test_util.h"
#include "seqsource_test_util.h"
#include "zam.h"

namespace {

using namespace seqsourcetest;
using ZAM::LatticePropagator;

class SimpleMesonSeqSourceTest : public ::testing::Test, public linoptest::Lattice {
 protected:
  SimpleMesonSeqSourceTest() { Veltra::HadronSeqSourceEnv::registerAll(); }
};

const struct {
  const char* key;
  // Used both to build the reference matrix and as the value gammaSink() must report. Three keys
  // share 15, so the index does not identify the key.
  int gamma;
} kKinds[] = {
    {"PION-A0_1", 0},     {"PION-RHO_X_1", 1}, {"PION-RHO_Y_1", 2},  {"PION-B1_Z_1", 3},
    {"PION-RHO_Z_1", 4},  {"PION-B1_Y_1", 5},  {"PION-B1_X_1", 6},   {"PION-PION_2", 7},
    {"PION-A0_2", 8},     {"PION-RHO_X_2", 9}, {"PION-RHO_Y_2", 10}, {"PION-A1_Z_1", 11},
    {"PION-RHO_Z_2", 12}, {"PION-A1_Y_1", 13}, {"PION-A1_X_1", 14},  {"PION", 15},
    {"PION_1", 15},       {"PION-PION_1", 15},
};

TEST_F(SimpleMesonSeqSourceTest, EachKeyGivesItsMesonInsertionAtTheSink) {
  const LatticePropagator q = hadrontest::randomProp(311);
  const std::vector<Dense12> all = gather(q);
  const Dense12 g5 = gammaDense12(15);
  // x0, mom and the sink time 6 below restate the texts given to forwardHeader and sinkBody, so
  // each pair has to be changed together.
  const std::array<int, 4> x0 = {{1, 0, 3, 2}};
  const std::array<int, 3> mom = {{1, 0, -2}};
  const auto h = headers({forwardHeader("1 0 3 2")});
  const auto p = props({&q});
  const ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (const auto& kind : kKinds) {
    const auto source = makeSeqSource(kind.key, sinkBody(3, 6, "1 0 -2"));
    const LatticePropagator got = (*source)(u, h, p);
    const Dense12 G = gammaDense12(kind.gamma);
    const double d = maxDiffTo(got, [&](int lex, const int* x) {
      if (x[3] != 6) return zero12();
      // For index 0, the unit matrix, the two gamma5 on the left cancel and q gamma5 remains; for
      // index 15 the result is gamma5 q gamma5.
      return scaled(planeWave(x, x0.data(), mom, 3), g5 * dag(G) * g5 * all[lex] * g5);
    });
    EXPECT_LT(d, 1e-13) << kind.key;
  }
}

TEST_F(SimpleMesonSeqSourceTest, KeysStandForTheirGammaIndex) {
  for (const auto& kind : kKinds) {
    // The source is only built, not applied, so the sink time and momentum given here do not enter
    // the check.
    const auto source = makeSeqSource(kind.key, sinkBody(3, 0, "0 0 0"));
    // gammaSink() is reached through the concrete class. The cast gives null for any other class,
    // and the ASSERT then ends the test before the pointer is dereferenced, leaving the remaining
    // keys unchecked.
    const auto* meson =
        dynamic_cast<const Veltra::SimpleMesonSeqSourceEnv::SimpleMesonSeqSource*>(&*source);
    ASSERT_NE(meson, nullptr) << kind.key;
    EXPECT_EQ(meson->gammaSink(), kind.gamma) << kind.key;
  }
}

}  // namespace
