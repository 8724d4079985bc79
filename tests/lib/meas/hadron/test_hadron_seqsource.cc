// The sequential-source interface on a 4^3 x 8 lattice: the projection
// against its formula assembled site by site from the gathered source, the
// source coordinate and boundary of the forward headers, and the
// registration of the kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "meas/hadron/hadron_seqsource.h"
#include "meas/hadron/hadron_seqsource_aggregate.h"
#include "reference_dslash_test_util.h"
#include "seqsource_test_util.h"
#include "zam.h"

namespace {

using namespace seqsourcetest;
using ZAM::LatticePropagator;
using ZAM::multi1d;

// A kind that hands its one propagator to the projection unchanged.
class Projector : public SeqSource {
 public:
  // The gauge field and the forward headers are ignored, and p must hold at least one propagator
  // because p[0] is read unchecked.
  LatticePropagator operator()(const multi1d<ZAM::LatticeColorMatrix>&,
                               const multi1d<Veltra::ForwardProp_t>&,
                               const multi1d<LatticePropagator>& p) const override {
    return p[0];
  }
};

multi1d<int> ints(std::initializer_list<int> v) {
  multi1d<int> a(static_cast<int>(v.size()));
  int k = 0;
  for (int x : v) a[k++] = x;
  return a;
}

class HadronSeqSourceTest : public ::testing::Test, public linoptest::Lattice {};

// The reference is g5 S^dag g5 times the plane wave on the sink slice and zero elsewhere, built
// from the gathered source rather than by lattice operations, so it shares no projection code with
// the result.
TEST_F(HadronSeqSourceTest, ProjectionIsTheConjugatedSourceOnTheSinkSliceTimesThePlaneWave) {
  const LatticePropagator src = hadrontest::randomProp(301);
  const std::vector<Dense12> all = gather(src);
  const Dense12 g5 = gammaDense12(15);
  struct Case {
    int j_decay, t_sink;
    std::array<int, 3> mom;
    std::array<int, 4> x0;
  };
  // The decay direction takes all four values. The sink lies after the source (5 against 0),
  // before it (2 against 4, along direction 3) and on it (7 against 7, the last slice). For
  // directions 0 to 2 the extent is 4, so t_sink must stay within 0 to 3 there.
  const Case cases[] = {
      {3, 5, {{0, 0, 0}}, {{1, 2, 3, 0}}}, {3, 2, {{1, 0, -1}}, {{1, 2, 3, 4}}},
      {0, 1, {{0, 2, 1}}, {{2, 0, 1, 3}}}, {1, 3, {{1, 1, 1}}, {{0, 0, 0, 0}}},
      {3, 7, {{0, 0, 2}}, {{3, 3, 3, 7}}}, {2, 0, {{-1, 0, 0}}, {{0, 1, 2, 3}}},
  };
  const Projector kind;
  for (const Case& c : cases) {
    const LatticePropagator got =
        kind.project(src, ints({c.x0[0], c.x0[1], c.x0[2], c.x0[3]}),
                     ints({c.mom[0], c.mom[1], c.mom[2]}), c.t_sink, c.j_decay);
    const double d = maxDiffTo(got, [&](int lex, const int* x) {
      // Sites off the sink slice are compared too, so a projection that left anything there would
      // fail.
      if (x[c.j_decay] != c.t_sink) return zero12();
      return scaled(planeWave(x, c.x0.data(), c.mom, c.j_decay), g5 * dag(all[lex]) * g5);
    });
    EXPECT_LT(d, 1e-13) << "j_decay " << c.j_decay << " t_sink " << c.t_sink;
  }
}

// Along direction 3 the valid slices are 0 to 7, so 8 is the first one past the end and -1 the
// last before the start. No site matches, and the result must be exactly zero, hence no tolerance.
TEST_F(HadronSeqSourceTest, SinkSliceOutsideTheLatticeGivesZero) {
  const LatticePropagator src = hadrontest::randomProp(302);
  const Projector kind;
  for (int t_sink : {-1, 8, 100}) {
    const LatticePropagator got = kind.project(src, ints({0, 0, 0, 0}), ints({1, 0, 0}), t_sink, 3);
    EXPECT_EQ(maxDiffTo(got, [](int, const int*) { return zero12(); }), 0.0) << t_sink;
  }
}

TEST_F(HadronSeqSourceTest, HeadersGiveTheirCommonSourceCoordinateAndBoundary) {
  const auto one = headers({forwardHeader("1 2 3 4", "1 1 1 -1")});
  const auto two =
      headers({forwardHeader("1 2 3 4", "1 1 1 -1"), forwardHeader("1 2 3 4", "1 1 1 -1")});
  // Two identical headers must give the same answer as one. The sizes are asserted first because
  // the loop then indexes four entries.
  for (const auto* h : {&one, &two}) {
    const multi1d<int> t = Veltra::hadSeqSourceGetTSrce(*h);
    const multi1d<int> bc = Veltra::hadSeqSourceGetBC(*h);
    ASSERT_EQ(t.size(), 4);
    ASSERT_EQ(bc.size(), 4);
    for (int mu = 0; mu < 4; ++mu) {
      EXPECT_EQ(t[mu], mu + 1);
      EXPECT_EQ(bc[mu], mu == 3 ? -1 : 1);
    }
  }
  const Projector kind;
  // The member functions must agree with the free ones: entry 2 of "1 2 3 4" is 3.
  EXPECT_EQ(kind.getTSrce(one)[2], 3);
  EXPECT_EQ(kind.getBC(one)[3], -1);
}

TEST_F(HadronSeqSourceTest, RegistrationEntersTheKindsOnceAndAgainReturnsTrue) {
  EXPECT_TRUE(Veltra::HadronSeqSourceEnv::registerAll());
  const std::vector<std::string> keys = Veltra::TheHadronSeqSourceFactory::Instance().keys();
  EXPECT_TRUE(Veltra::HadronSeqSourceEnv::registerAll());
  // The keys saved after the first call must survive the second unchanged, so repeated
  // registration neither adds nor drops a kind.
  EXPECT_EQ(Veltra::TheHadronSeqSourceFactory::Instance().keys(), keys);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  // 18 simple meson, 16 baryon, 29 derivative meson and 2 photon kinds.
  EXPECT_EQ(keys.size(), 65u);
  // The total alone would miss a misspelt key, so some names are looked up as well.
  for (const char* key : {"PION", "PION_1", "PION-PION_1", "PION-A0_1", "PION-A1_X_1",
                          "NUCL_U_UNPOL", "PION-B1xD_T2", "PION-PIONxNABLA_T2"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

}  // namespace
