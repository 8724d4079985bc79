// The ovext tuning strategies, made through their factory from a
// TuningStrategy group: the weights of each for a table of residues and
// masses (divide by constant times residue with c = 2 and resP = (0.5,
// 0.25) gives (1, 2); Neuberger at mass 1 gives 0), the length of beta
// following resP whatever it was, and the constant strategy's report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/ferm/fermacts/ovext_tuning_strategy_w.h"
#include "util/gauge/subset_sites.h"
#include "states_test_util.h"
#include "zam_test_util.h"

namespace {

using ZAM::multi1d;
using ZAM::Real;
using Veltra::toDouble;

multi1d<Real> reals(const std::vector<double>& v) {
  multi1d<Real> r(static_cast<int>(v.size()));
  for (int i = 0; i < r.size(); ++i) r[i] = Real(v[i]);
  return r;
}

std::unique_ptr<Veltra::AbsOvExtTuningStrategy> strategy(const std::string& inner) {
  Veltra::OvExtTuningStrategyAggregateEnv::registerAll();
  auto xml = statestest::xmlOf("<TuningStrategy>" + inner + "</TuningStrategy>");
  std::string name;
  ZAM::read(*xml, "/TuningStrategy/Name", name);
  return std::unique_ptr<Veltra::AbsOvExtTuningStrategy>(
      Veltra::TheOvExtTuningStrategyFactory::Instance().createObject(name, *xml,
                                                                     "/TuningStrategy"));
}

class OvExtTuning : public ::testing::Test {
 protected:
  OvExtTuning() { zam_test::ensureLayout({4, 4, 4, 4}); }
};

TEST_F(OvExtTuning, WeightsOfEachStrategy) {
  const struct {
    const char* group;
    std::vector<double> resP;
    double mass;
    std::vector<double> beta;
  } rows[] = {
      {"<Name>OVEXT_DIVIDE_BY_CONSTANT_TIMES_RESP_STRATEGY</Name><TuningConstant>2</TuningConstant>",
       {0.5, 0.25}, 0.1, {1, 2}},
      {"<Name>OVEXT_NEUBERGER_STRATEGY</Name>", {0.5, 0.25, 0.125}, 1.0, {0, 0, 0}},
      {"<Name>OVEXT_NEUBERGER_STRATEGY</Name>", {0.5, 0.2}, 0.2, {0.8, 2}},
      {"<Name>OVEXT_CONSTANT_STRATEGY</Name><TuningConstant>1.5</TuningConstant>", {0.3, 7},
       0.4, {1.5, 1.5}},
      {"<Name>OVEXT_CONSTANT_STRATEGY</Name><TuningConstant>1.5</TuningConstant>", {}, 0.4, {}},
  };
  for (const auto& r : rows) {
    const auto S = strategy(r.group);
    // beta starts longer than resP, rootQ shorter: beta follows resP.
    multi1d<Real> beta = reals({9, 9, 9, 9, 9}), rootQ = reals({0.1});
    statestest::coutOf([&] { (*S)(beta, Real(0.3), reals(r.resP), rootQ, Real(r.mass)); });
    ASSERT_EQ(beta.size(), static_cast<int>(r.beta.size())) << r.group;
    for (int p = 0; p < beta.size(); ++p)
      EXPECT_NEAR(toDouble(beta[p]), r.beta[p], 1e-15) << r.group << " p " << p;
  }
}

TEST_F(OvExtTuning, ConstantStrategyReportsItsWeights) {
  const auto S = strategy("<Name>OVEXT_CONSTANT_STRATEGY</Name><TuningConstant>0.5</TuningConstant>");
  multi1d<Real> beta;
  const std::string out = statestest::coutOf(
      [&] { (*S)(beta, Real(0.0), reals({0.1, 0.2}), reals({1, 2}), Real(0.0)); });
  if (statestest::primary()) {
    EXPECT_EQ(out, "Tuning constant is: 0.5\nbeta[0] = 0.5\nbeta[1] = 0.5\n");
  }
  const std::string none = statestest::coutOf(
      [&] { (*S)(beta, Real(0.0), reals({}), reals({}), Real(0.0)); });
  if (statestest::primary()) {
    EXPECT_EQ(none, "Tuning constant is: 0.5\n");
  }
}

}  // namespace
