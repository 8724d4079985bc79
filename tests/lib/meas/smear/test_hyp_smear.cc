// Hypercubic smearing on a 4^4 lattice, on 1 and 4 processes: a unit field,
// zero weights, and the three-dimensional form that leaves a direction out.
#include <gtest/gtest.h>

#include <string>

#include "link_smearing_test_util.h"
#include "meas/smear/hyp_link_smearing.h"
#include "meas/smear/hyp_smear.h"

using namespace gaugetest;
using namespace smeartest;
using ZAM::LatticeColorMatrix;

namespace {

TEST_F(LinkSmearingTest, HypUnitFieldAndZeroWeights) {
  const Gauge one = unitGauge();
  for (const char* dir : {"-1", "0"}) {
    const Gauge v = smeared(hyp(std::string("<version>4</version><num_smear>1</num_smear>") +
                                "<no_smear_dir>" + dir + "</no_smear_dir>" + kHypWeights),
                            one);
    for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_LE(maxDiff(v[mu], one[mu]), 1e-14) << dir << mu;
  }
  // Zero weights: each projection starts at the SU(3) link itself and
  // gives it back after one reunitarising sweep.
  const Gauge v =
      smeared(hyp("<version>2</version><alpha1>0</alpha1><alpha2>0</alpha2><alpha3>0</alpha3>"), u);
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_LE(maxDiff(v[mu], u[mu]), 1e-14) << mu;
}

TEST_F(LinkSmearingTest, HypThreeDimensionalLeavesItsDirectionOut) {
  const std::string body =
      "<version>4</version><num_smear>2</num_smear><no_smear_dir>1</no_smear_dir>";
  Gauge v;
  EXPECT_PRINTS(
      "Hyp Smear gauge field\nHYP-smearing-3D only involving spatial links!\n"
      "HYP-smearing-3D only involving spatial links!\nGauge field Hyp-smeared!\n",
      v = smeared(hyp(body + kHypWeights), u););
  EXPECT_TRUE(sameField(v[1], u[1]));
  EXPECT_GT(maxDiff(v[0], u[0]), 1e-2);

  // Neither the links of direction 1 nor alpha1 enter the others.
  Gauge u2(u);
  u2[1] = fieldFrom(47, randomSU3);
  const Gauge v2 =
      smeared(hyp(body + "<alpha1>0.1</alpha1><alpha2>0.6</alpha2><alpha3>0.3</alpha3>"), u2);
  for (int mu : {0, 2, 3}) EXPECT_TRUE(sameField(v2[mu], v[mu])) << mu;

  // Versions 2 and 3 never leave a direction out; no passes print nothing.
  const Gauge w = smeared(hyp("<version>3</version><num_smear>1</num_smear>" + kHypWeights), u);
  EXPECT_GT(maxDiff(w[1], u[1]), 1e-2);
  EXPECT_PRINTS("", smeared(hyp("<version>3</version><num_smear>0</num_smear>" + kHypWeights), u););
}

}  // namespace
