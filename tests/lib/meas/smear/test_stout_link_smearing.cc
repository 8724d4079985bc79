// STOUT_SMEAR on a 4^4 lattice, on 1 and 4 processes: a unit field and a
// zero weight, a direction left out by either version, and no passes.
#include <gtest/gtest.h>

#include <string>

#include "link_smearing_test_util.h"
#include "meas/smear/stout_link_smearing.h"

using namespace gaugetest;
using namespace smeartest;
using ZAM::LatticeColorMatrix;

namespace {

// A unit field and a zero weight change nothing; a direction left out by
// version 2 or by version 3 flags is the same smearing; a version-2
// no_smear_dir of -1 leaves none out (other values outside 0..3 are
// refused: tests/mainprogs/inputs/link_smear_case.expect).
TEST_F(LinkSmearingTest, StoutSpecialCasesAndTheTwoVersions) {
  const std::string run = "<link_smear_num>2</link_smear_num><link_smear_fact>";
  const Gauge one = unitGauge();
  const Gauge v1 = smeared(
      stout("<version>3</version><smear_dirs>1 1 1 1</smear_dirs>" + run + "0.2</link_smear_fact>"),
      one);
  const Gauge v0 =
      smeared(stout("<no_smear_dir>-1</no_smear_dir>" + run + "0</link_smear_fact>"), u);
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    EXPECT_TRUE(equalField(v1[mu], one[mu])) << mu;
    EXPECT_TRUE(equalField(v0[mu], u[mu])) << mu;
  }

  Gauge a;
  EXPECT_PRINTS("Stout Smear gauge field\nGauge field Stout-smeared!\n",
                a = smeared(stout("<version>2</version><no_smear_dir>3</no_smear_dir>" + run +
                                  "0.12</link_smear_fact>"),
                            u););
  const Gauge b = smeared(stout("<version>3</version><smear_dirs>1 1 1 0</smear_dirs>" + run +
                                "0.12</link_smear_fact>"),
                          u);
  EXPECT_TRUE(sameField(a[3], u[3]));
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(a[mu], b[mu])) << mu;
  Gauge u2(u);
  u2[3] = fieldFrom(53, randomSU3);
  const Gauge a2 = smeared(
      stout("<version>2</version><no_smear_dir>3</no_smear_dir>" + run + "0.12</link_smear_fact>"),
      u2);
  for (int mu = 0; mu < 3; ++mu) EXPECT_TRUE(sameField(a2[mu], a[mu])) << mu;

  const Gauge all = smeared(stout("<version>3</version><smear_dirs>1 1 1 1</smear_dirs>" + run +
                                  "0.12</link_smear_fact>"),
                            u);
  const Gauge c = smeared(stout("<no_smear_dir>-1</no_smear_dir>" + run + "0.12</link_smear_fact>"),
                          u);
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(c[mu], all[mu])) << mu;

  for (const char* n : {"0", "-1"}) {
    Gauge z;
    EXPECT_PRINTS(
        "", z = smeared(stout(std::string("<no_smear_dir>3</no_smear_dir><link_smear_num>") + n +
                              "</link_smear_num><link_smear_fact>0.12</link_smear_fact>"),
                        u););
    for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(z[mu], u[mu])) << n << mu;
  }
}

}  // namespace
