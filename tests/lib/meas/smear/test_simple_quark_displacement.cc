// SIMPLE_DISPLACEMENT on a 4^3 x 8 lattice, on 1 and 4 processes: it moves
// by its length and MINUS undoes PLUS; it and NONE at length 0 leave the
// field bit for bit; its parameters write what they read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "meas/smear/no_quark_displacement.h"
#include "meas/smear/simple_quark_displacement.h"
#include "quark_smearing_test_util.h"
#include "quark_test_util.h"
#include "zam_xmlio.h"

using namespace quarksmeartest;

namespace {

const std::string kNone = "<Displacement><DisplacementType>NONE</DisplacementType></Displacement>";
// The numbers go in as signed decimals: simple(-2, 3) gives disp_length -2 and disp_dir 3.
std::string simple(int length, int dir) {
  return "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType><disp_length>" +
         std::to_string(length) + "</disp_length><disp_dir>" + std::to_string(dir) +
         "</disp_dir></Displacement>";
}

// T selects the field type whose displacement is made from the group; the tests use colour
// vectors, fermions and propagators.
template <class T>
T applied(const std::string& group, const Gauge& u, const T& chi, Veltra::PlusMinus isign) {
  // The displacement works in place, so a copy keeps chi for the comparisons.
  T out(chi);
  (*displacementOf<T>(group))(out, u, isign);
  return out;
}

TEST_F(QuarkSmearingTest, SimpleDisplacementMovesByItsLengthAndMinusUndoesPlus) {
  const Gauge u = gaugeFrom(31, randomSU3);
  const LatticeColorVector v = randomField<LatticeColorVector>(32);
  const LatticeFermion psi = randomField<LatticeFermion>(33);
  const LatticePropagator prop = randomField<LatticePropagator>(34);
  EXPECT_TRUE(sameBitsField(applied(simple(2, 1), u, v, Veltra::PLUS), displaced(u, v, 2, 1)));
  // MINUS turns the group's length 2 into -2 along the same direction.
  EXPECT_TRUE(sameBitsField(applied(simple(2, 1), u, v, Veltra::MINUS), displaced(u, v, -2, 1)));
  // A negative length with PLUS is two backward steps.
  EXPECT_TRUE(
      sameBitsField(applied(simple(-2, 3), u, psi, Veltra::PLUS), displaced(u, psi, -2, 3)));
  const LatticePropagator there = applied(simple(3, 0), u, prop, Veltra::PLUS);
  // Going back multiplies by the adjoints of the links used on the way out. Their products are the
  // unit matrix only up to rounding, hence a tolerance instead of a bitwise check.
  EXPECT_LE(maxDiff(applied(simple(3, 0), u, there, Veltra::MINUS), prop), 1e-13);
}

TEST_F(QuarkSmearingTest, NoneAndLengthZeroLeaveTheFieldBitForBit) {
  const Gauge u = gaugeFrom(41, randomSU3);
  const LatticePropagator prop = randomField<LatticePropagator>(42);
  const LatticeFermion psi = randomField<LatticeFermion>(43);
  for (Veltra::PlusMinus s : {Veltra::PLUS, Veltra::MINUS}) {
    EXPECT_TRUE(sameBitsField(applied(kNone, u, prop, s), prop));
    EXPECT_TRUE(sameBitsField(applied(kNone, u, psi, s), psi));
    // The links are random SU(3), so even one link multiplication would show in the bits.
    EXPECT_TRUE(sameBitsField(applied(simple(0, 2), u, psi, s), psi));
  }
}

TEST_F(QuarkSmearingTest, DisplacementParamsWriteWhatTheyRead) {
  // A negative length and a direction of different value reveal a lost sign or swapped fields.
  std::istringstream is(simple(-4, 2));
  ZAM::XMLReader xml(is);
  const auto p =
      Veltra::readRecord<Veltra::SimpleQuarkDisplacementEnv::Params>(xml, "/Displacement");
  EXPECT_EQ(p.disp_length, -4);
  EXPECT_EQ(p.disp_dir, 2);
  ZAM::XMLBufferWriter out;
  Veltra::SimpleQuarkDisplacementEnv::write(out, "Displacement", p);
  if (ZAM::Layout::primaryNode()) {
    // The expected text has no DisplacementType, so what write puts out holds the two parameters
    // but is not a group that names its kind. The text is compared on the primary node only, the
    // values read above on every process.
    EXPECT_EQ(out.printCurrentContext(),
              "\n<Displacement>\n  <disp_length>-4</disp_length>\n  <disp_dir>2</disp_dir>\n"
              "</Displacement>");
  }
}

}  // namespace
