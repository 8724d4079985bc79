// APE_SMEAR on a 4^4 lattice, on 1 and 4 processes: the direction it
// leaves out, its two versions, and no passes.
#include <gtest/gtest.h>

#include <string>

#include "link_smearing_test_util.h"
#include "meas/smear/ape_link_smearing.h"

using namespace gaugetest;
using namespace smeartest;
using ZAM::LatticeColorMatrix;

namespace {

TEST_F(LinkSmearingTest, ApeLeavesItsDirectionOutAndVersionsAgree) {
  const std::string body =
      "<link_smear_num>2</link_smear_num><link_smear_fact>2.5</link_smear_fact>"
      "<no_smear_dir>3</no_smear_dir>";
  Gauge v;
  EXPECT_PRINTS("APE Smear gauge field\nGauge field APE-smeared!\n", v = smeared(ape(body), u););
  EXPECT_TRUE(sameField(v[3], u[3]));
  EXPECT_GT(maxDiff(v[0], u[0]), 1e-2);

  // Version 1 takes the defaults a version-2 group may spell out.
  const Gauge w =
      smeared(ape("<version>2</version><BlkMax>100</BlkMax><BlkAccu>1e-5</BlkAccu>" + body), u);
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(w[mu], v[mu])) << mu;

  // The time links enter no spatial staple.
  Gauge u2(u);
  u2[3] = fieldFrom(41, randomSU3);
  const Gauge v2 = smeared(ape(body), u2);
  for (int mu = 0; mu < 3; ++mu) EXPECT_TRUE(sameField(v2[mu], v[mu])) << mu;

  // No passes: the field as it was, and not a word.
  Gauge z;
  EXPECT_PRINTS("", z = smeared(ape("<link_smear_num>0</link_smear_num><link_smear_fact>2.5"
                                    "</link_smear_fact><no_smear_dir>-1</no_smear_dir>"),
                                u););
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(z[mu], u[mu])) << mu;
}

}  // namespace
