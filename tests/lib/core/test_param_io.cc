// The kappa and mass conversions and the version record (core/param_io.h):
// known values and the order of operations, arrays element by element, and
// the version read below a path on every node. Run on 1 and 4 processes.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/param_io.h"
#include "same_bits.h"
#include "xml_test_util.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::XMLReader;

using xml_test::openText;

namespace {

// ---- Mass and kappa -----------------------------------------------------

TEST(MassKappa, KnownValuesAndTheOrderOfOperations) {
  // The mass is 1/(2 kappa) - 4, so 0.125 gives 4 - 4 = 0 and 0.1 gives 5 - 4 = 1. These values
  // are compared exactly, without a tolerance.
  EXPECT_EQ(kappaToMass(0.125), 0.0);
  EXPECT_EQ(massToKappa(0.0), 0.125);
  EXPECT_EQ(kappaToMass(0.1), 1.0);
  EXPECT_EQ(massToKappa(1.0), 0.1);
  // Each intermediate gets its own double, so the expected value is rounded in the order being
  // tested: divide first, then subtract 4. An algebraically equal form such as (1 - 8 kappa) / (2
  // kappa) can differ in the last bit and fail the exact comparison.
  for (double kappa : {0.1105, 0.1234567, 0.13, 0.0999}) {
    const double two_kappa = 2 * kappa;
    const double inverse = 1 / two_kappa;
    EXPECT_EQ(kappaToMass(kappa), inverse - 4) << kappa;
    const double mass = inverse - 4;
    const double denominator = 4 + mass;
    EXPECT_EQ(massToKappa(mass), 0.5 / denominator) << mass;
    // The way back is only close, because subtracting 4 and adding it again both round.
    EXPECT_NEAR(massToKappa(kappaToMass(kappa)), kappa, 1e-15);
  }
  // Both conversions divide by zero here and must give positive infinity: kappa 0 makes 2 kappa
  // zero, and mass -4 makes 4 + mass zero.
  EXPECT_EQ(kappaToMass(0.0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(massToKappa(-4.0), std::numeric_limits<double>::infinity());
}

TEST(MassKappa, ArraysConvertElementByElement) {
  ZAM::multi1d<double> kappa(3);
  kappa[0] = 0.125;
  kappa[1] = 0.1;
  kappa[2] = 0.13;
  ZAM::multi1d<double> mass = kappaToMass(kappa);
  ASSERT_EQ(mass.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mass[i], kappaToMass(kappa[i]));
  ZAM::multi1d<double> back = massToKappa(mass);
  ASSERT_EQ(back.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i], massToKappa(mass[i]));

  // A default-constructed array has no entries, and the result must be empty too.
  ZAM::multi1d<double> none;
  EXPECT_EQ(kappaToMass(none).size(), 0);
  EXPECT_EQ(massToKappa(none).size(), 0);
}

// ---- The version record ---------------------------------------------------

const char* const kInput =
    "<Param>"
    "<FermionAction><FermAct>WILSON</FermAct><Kappa>0.11</Kappa></FermionAction>"
    "<InvertParam><version>3</version><invType>CG_INVERTER</invType></InvertParam>"
    "</Param>";

TEST(IOVersion, ReadsTheVersionBelowThePath) {
  XMLReader top;
  openText(top, kInput);
  IO_version_t v;
  read(top, "/Param/InvertParam", v);
  EXPECT_EQ(v.version, 3);
  EXPECT_TRUE(veltra_test::sameOnEveryNode(v.version));
  // FermionAction has no version child, so this read must fail. The lambda returns "read" only if
  // the call comes back normally.
  EXPECT_EQ(xml_test::outcome([&] {
              read(top, "/Param/FermionAction", v);
              return std::string("read");
            }).substr(0, 2),
            "S:");
}

}  // namespace
