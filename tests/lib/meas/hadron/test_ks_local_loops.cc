// The staggered loop drivers on a 4^3 x 8 lattice (1 and 4 processes): on
// the unit gauge field the local scalar loop over 64 gaussian samples
// agrees with the exact trace of the free inverse, computed in momentum
// space, within its stated error, and the error falls like one over the
// root of the samples; the output layout with and without checkpoints;
// the noise fixed by CFGNO whatever the run's seed, and the run's
// generator given back; the fuzzed driver's unsmeared loops equal the
// local ones; the connected form's records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "meas/hadron/ks_local_loops.h"
#include "smear_test_util.h"
#include "stag_free_field_test_util.h"

namespace {

using namespace Veltra;
typedef ZAM::LatticeStaggeredFermion SF;
const double kMass = 0.5;

struct LoopOutput {
  std::string text;  // the primary node's output
  std::unique_ptr<ZAM::XMLReader> reader;
  double number(const std::string& path) {
    double x = 0;
    ZAM::read(*reader, path, x);
    return x;
  }
  std::vector<double> numbers(const std::string& path) {
    ZAM::multi1d<double> v;
    ZAM::read(*reader, path, v);
    return std::vector<double>(&v[0], &v[0] + v.size());
  }
  int count(const std::string& path) { return reader->count(path); }
};

struct Drivers : stagcorrtest::Lattice, ::testing::Test {
  std::unique_ptr<AsqtadFermAct> S = asqtadtest::action(kMass, 1.0, -1);
  asqtadtest::State state{S->createState(statestest::unitGauge())};
  StaggeredSolverHandle solver() {
    GroupXML_t inv;
    inv.xml = "<InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-10</RsdCG><MaxCG>500</MaxCG>"
              "</InvertParam>";
    inv.id = "CG_INVERTER";
    inv.path = "/InvertParam";
    return StaggeredSolverHandle(S->qprop(state, inv));
  }
  template <class F>
  LoopOutput run(F&& driver) {
    ZAM::XMLBufferWriter xml;
    ZAM::push(xml, "root");
    smeartest::printed([&] { driver(xml); });
    ZAM::pop(xml);
    LoopOutput r;
    r.text = xml.str();
    std::istringstream is(r.text);
    r.reader.reset(new ZAM::XMLReader(is));
    return r;
  }
  LoopOutput local(int samples, VolSrc kind, int cfgno, bool checkpoint = false) {
    return run([&](ZAM::XMLWriter& xml) {
      StaggeredSolverHandle q = solver();
      SF eta, psi;
      ks_local_loops(q, eta, psi, statestest::unitGauge(), xml, true, true, checkpoint, 8,
                     ZAM::Real(kMass), samples, ZAM::Real(1e-10), cfgno, kind, 1, 3);
    });
  }
};

TEST_F(Drivers, LocalLoopOfTheFreeFieldAgreesWithTheExactTrace) {
  // E <eta, M^-1 eta> per site: two (unit variance of re and im) times the
  // three colours of the diagonal of the free inverse.
  const double diag = static_cast<double>(stagcorrtest::FreeStaggered(kMass).propagator()[0]);
  const double exact = 2.0 * 3.0 * 64 * diag;
  LoopOutput many = local(64, VOL_SRC_GAUSSIAN, 1234);
  LoopOutput few = local(16, VOL_SRC_GAUSSIAN, 1234);
  const std::string base = "/root/local_loops_s/loop_one_cross_one";
  const std::vector<double> err64 = many.numbers(base + "/MeanError/loop");
  const std::vector<double> err16 = few.numbers(base + "/MeanError/loop");
  ASSERT_EQ(err64.size(), 8u);
  double pull = 0, ratio = 0;
  for (int t = 0; t < 8; ++t) {
    const double mean = many.number(base + "/Mean/loop/elem[" + std::to_string(t + 1) + "]/re");
    EXPECT_LT(std::abs(mean - exact), 4 * err64[t]) << "slice " << t;
    pull += (mean - exact) / err64[t];
    ratio += err16[t] / err64[t] / 8;
  }
  EXPECT_LT(std::abs(pull) / std::sqrt(8.0), 3.0);
  EXPECT_GT(ratio, 1.5);  // 2 for errors falling like 1 / sqrt(samples)
  EXPECT_LT(ratio, 2.7);
}

TEST_F(Drivers, OutputLayoutWithAndWithoutCheckpoints) {
  const char* groups[6] = {"loop_one_cross_one",          "loop_gamma3_cross_one",
                           "loop_gamma3gamma5_cross_one", "loop_gamma5_cross_one",
                           "loop_gamma5_cross_one_k",     "loop_gamma5_cross_gamma5"};
  for (bool checkpoint : {false, true}) {
    LoopOutput r = local(3, VOL_SRC_CT_DILUTE_GAUSS, 7, checkpoint);
    EXPECT_EQ(r.count("/root/local_loops_s/Qprop_noise"), 3);
    EXPECT_EQ(r.number("/root/local_loops_s/Mass"), kMass);
    EXPECT_EQ(r.number("/root/local_loops_s/Number_of_samples"), 3);
    EXPECT_EQ(r.count("/root/local_loops_s/Random_volume_source"), 1);
    for (const char* g : groups) {
      EXPECT_EQ(r.count(std::string("/root/local_loops_s/") + g), checkpoint ? 4 : 1) << g;
      EXPECT_EQ(r.count(std::string("/root/local_loops_s/") + g + "/Meas000002"), checkpoint);
    }
    if (!ZAM::Layout::primaryNode()) continue;
    // Header, then per sample the record and its checkpoints, then the finals.
    const size_t header = r.text.find("<Number_of_samples>");
    const size_t first = r.text.find("<Qprop_noise>");
    const size_t second = r.text.find("<Qprop_noise>", first + 1);
    const size_t block = r.text.find("<loop_one_cross_one>");
    EXPECT_LT(header, first);
    EXPECT_LT(second, r.text.find("<SHIFT>"));
    if (checkpoint) {
      EXPECT_LT(first, block);
      EXPECT_LT(block, second);
    }
  }
}

TEST_F(Drivers, NoiseDependsOnTheConfigurationNumberAndTheRunGeneratorReturns) {
  ZAM::Seed a, b, after;
  a = 11;
  b = 4000;
  ZAM::RNG::setrn(a);
  LoopOutput first = local(2, VOL_SRC_Z2NOISE, 99);
  ZAM::RNG::savern(after);
  EXPECT_TRUE(ZAM::toBool(after == a));
  ZAM::RNG::setrn(b);
  LoopOutput second = local(2, VOL_SRC_Z2NOISE, 99);
  const std::string p = "/root/local_loops_s/";
  for (int k = 1; k <= 4; ++k) {
    const std::string e = "Qprop_noise[1]/Seed/Seed/elem[" + std::to_string(k) + "]";
    EXPECT_EQ(first.number(p + e), second.number(p + e));
  }
  EXPECT_EQ(first.number(p + "Qprop_noise[1]/Seed/Seed/elem[1]"), 99);  // 99 & 4095
  EXPECT_EQ(first.number(p + "loop_one_cross_one/Mean/loop/elem[3]/re"),
            second.number(p + "loop_one_cross_one/Mean/loop/elem[3]/re"));
}

TEST_F(Drivers, FuzzedDriverKeepsTheUnsmearedLoops) {
  LoopOutput plain = local(2, VOL_SRC_GAUSSIAN, 5);
  LoopOutput fuzzed = run([&](ZAM::XMLWriter& xml) {
    StaggeredSolverHandle q = solver();
    SF eta, psi, psi_f;
    ks_fuzz_loops(q, eta, psi, psi_f, statestest::unitGauge(), statestest::unitGauge(), xml, true,
                  true, false, 8, ZAM::Real(kMass), 2, ZAM::Real(1e-10), 5, VOL_SRC_GAUSSIAN, 1,
                  1, 3);
  });
  EXPECT_EQ(fuzzed.number("/root/fuzz_loops_s/fuzz_width"), 1);
  for (const char* g : {"loop_gamma5_cross_gamma5", "loop_gamma5_cross_one_k"})
    for (int t = 1; t <= 8; ++t) {
      const std::string e = std::string(g) + "/Mean/loop/elem[" + std::to_string(t) + "]/re";
      EXPECT_EQ(plain.number("/root/local_loops_s/" + e), fuzzed.number("/root/fuzz_loops_s/" + e));
    }
  // The smeared loops differ: six displaced terms of the solution.
  EXPECT_NE(plain.number("/root/local_loops_s/loop_one_cross_one/Mean/loop/elem[1]/re"),
            fuzzed.number("/root/fuzz_loops_s/loop_one_cross_one/Mean/loop/elem[1]/re"));
}

TEST_F(Drivers, ConnectedFormWritesBothSolvesAndThePair) {
  LoopOutput r = run([&](ZAM::XMLWriter& xml) {
    StaggeredSolverHandle q = solver();
    SF eta, psi;
    ks_local_loops_and_stoch_conn(q, eta, psi, statestest::unitGauge(), xml, true, true, false, 8,
                                  ZAM::Real(kMass), 2, ZAM::Real(1e-10), 3, VOL_SRC_GAUSSIAN, 1,
                                  3);
  });
  const std::string p = "/root/local_loops_s/";
  EXPECT_GT(r.number(p + "Qprop_noise[2]/n_count2"), 0);
  EXPECT_EQ(r.count(p + "stoch_conn_g5_cross_1/Meas000001/stoch_conn_corr2"), 1);
  EXPECT_EQ(r.count(p + "stoch_conn_g5_cross_1/MeanError1/stoch_conn_corr1"), 1);
}

}  // namespace
