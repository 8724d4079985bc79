// Quark displacements and gaussian quark smearing on a 4^3 x 8 lattice, on
// 1 and 4 processes: the displacement operation (plain shifts on unit
// links, undone by the opposite displacement, gauge covariant) for all five
// field types; the NONE and SIMPLE_DISPLACEMENT kinds and their factories;
// gaussian smearing of a point (the spread of one iteration), its fixed
// points, its linearity and gauge covariance, the cases that leave the
// field alone (no iteration, width 0); the NONE and GAUGE_INV_GAUSSIAN kinds;
// the default groups and the parameter writers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "meas/smear/displacement.h"
#include "meas/smear/gaus_quark_smearing.h"
#include "meas/smear/gaus_smear.h"
#include "meas/smear/no_quark_displacement.h"
#include "meas/smear/no_quark_smearing.h"
#include "meas/smear/quark_displacement_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "meas/smear/simple_quark_displacement.h"
#include "quark_test_util.h"
#include "util/ferm/transf.h"
#include "zam_xmlio.h"

using namespace gaugetest;
using namespace quarktest;
using ZAM::LatticeColorVector;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;
using ZAM::LatticeStaggeredFermion;
using ZAM::LatticeStaggeredPropagator;

namespace {

class QuarkSmearingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureLayout(4, 4, 4, 8);
    Veltra::QuarkDisplacementEnv::registerAll();
    Veltra::QuarkSmearingEnv::registerAll();
  }
};

// ---- displacement ------------------------------------------------------------------------

template <class F>
F displaced(const Gauge& u, const F& chi, int length, int dir) {
  F out(chi);
  Veltra::displacement(u, out, length, dir);
  return out;
}

// On unit links a displacement by k is the plain periodic shift by k, also
// beyond the extent; on SU(3) links +k then -k gives the field back.
template <class F>
void expectShiftsAndInverse(unsigned seed) {
  const F chi = randomField<F>(seed);
  const Gauge one = unitGauge();
  const Gauge u = gaugeFrom(seed + 100, randomSU3);
  for (int dir = 0; dir < ZAM::Nd; ++dir) {
    for (int k : {1, 3, -2, 9}) {
      F plain(chi);
      for (int n = 0; n < std::abs(k); ++n)
        plain = ZAM::shift(plain, k > 0 ? ZAM::FORWARD : ZAM::BACKWARD, dir);
      EXPECT_TRUE(sameBitsField(displaced(one, chi, k, dir), plain)) << dir << " " << k;
      EXPECT_LE(maxDiff(displaced(u, displaced(u, chi, k, dir), -k, dir), chi), 1e-13)
          << dir << " " << k;
    }
    EXPECT_TRUE(sameBitsField(displaced(u, chi, 0, dir), chi));
  }
}

TEST_F(QuarkSmearingTest, DisplacementIsAShiftOnUnitLinksAndUndoneByItsOpposite) {
  expectShiftsAndInverse<LatticeFermion>(1);
  expectShiftsAndInverse<LatticeColorVector>(2);
  expectShiftsAndInverse<LatticePropagator>(3);
  expectShiftsAndInverse<LatticeStaggeredFermion>(4);
  expectShiftsAndInverse<LatticeStaggeredPropagator>(5);
}

// Two steps forward: chi(n) = u(n) u(n + e) chi_old(n + 2e), written out
// with the links and the field moved separately.
TEST_F(QuarkSmearingTest, DisplacementMultipliesTheLinksOfThePath) {
  const Gauge u = gaugeFrom(11, randomSU3);
  const LatticeFermion chi = randomField<LatticeFermion>(12);
  for (int dir = 0; dir < ZAM::Nd; ++dir) {
    const ZAM::LatticeColorMatrix next = ZAM::shift(u[dir], ZAM::FORWARD, dir);
    const LatticeFermion far = ZAM::shift(ZAM::shift(chi, ZAM::FORWARD, dir), ZAM::FORWARD, dir);
    const LatticeFermion want = u[dir] * (next * far);
    EXPECT_LE(maxDiff(displaced(u, chi, 2, dir), want), 1e-14) << dir;
    const ZAM::LatticeColorMatrix back = ZAM::shift(u[dir], ZAM::BACKWARD, dir);
    const LatticeFermion behind = ZAM::shift(chi, ZAM::BACKWARD, dir);
    const LatticeFermion want_back = adj(back) * behind;
    EXPECT_LE(maxDiff(displaced(u, chi, -1, dir), want_back), 1e-14) << dir;
  }
}

// D[u^g](g chi) = g D[u](chi), for both signs.
TEST_F(QuarkSmearingTest, DisplacementIsGaugeCovariant) {
  const Gauge u = gaugeFrom(21, randomSU3);
  const ZAM::LatticeColorMatrix g = randomGaugeTransformation(22);
  const Gauge ug = gaugeTransformed(u, g);
  const LatticePropagator chi = randomField<LatticePropagator>(23);
  for (int k : {2, -3})
    EXPECT_LE(relDiff(displaced(ug, gaugeTransformed(chi, g), k, 1),
                      gaugeTransformed(displaced(u, chi, k, 1), g)),
              1e-13)
        << k;
}

// ---- displacement kinds ------------------------------------------------------------------

const std::string kNone = "<Displacement><DisplacementType>NONE</DisplacementType></Displacement>";
std::string simple(int length, int dir) {
  return "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType><disp_length>" +
         std::to_string(length) + "</disp_length><disp_dir>" + std::to_string(dir) +
         "</disp_dir></Displacement>";
}

template <class T>
T applied(const std::string& group, const Gauge& u, const T& chi, Veltra::PlusMinus isign) {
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
  EXPECT_TRUE(sameBitsField(applied(simple(2, 1), u, v, Veltra::MINUS), displaced(u, v, -2, 1)));
  // A negative length with PLUS is two backward steps.
  EXPECT_TRUE(
      sameBitsField(applied(simple(-2, 3), u, psi, Veltra::PLUS), displaced(u, psi, -2, 3)));
  const LatticePropagator there = applied(simple(3, 0), u, prop, Veltra::PLUS);
  EXPECT_LE(maxDiff(applied(simple(3, 0), u, there, Veltra::MINUS), prop), 1e-13);
}

TEST_F(QuarkSmearingTest, NoneAndLengthZeroLeaveTheFieldBitForBit) {
  const Gauge u = gaugeFrom(41, randomSU3);
  const LatticePropagator prop = randomField<LatticePropagator>(42);
  const LatticeFermion psi = randomField<LatticeFermion>(43);
  for (Veltra::PlusMinus s : {Veltra::PLUS, Veltra::MINUS}) {
    EXPECT_TRUE(sameBitsField(applied(kNone, u, prop, s), prop));
    EXPECT_TRUE(sameBitsField(applied(kNone, u, psi, s), psi));
    EXPECT_TRUE(sameBitsField(applied(simple(0, 2), u, psi, s), psi));
  }
}

TEST_F(QuarkSmearingTest, DisplacementFactoriesHoldTheirKeysOnce) {
  EXPECT_TRUE(Veltra::QuarkDisplacementEnv::registerAll());
  const std::vector<std::string> keys = {"NONE", "SIMPLE_DISPLACEMENT"};
  EXPECT_EQ(Veltra::TheColorVecDisplacementFactory::Instance().keys(), keys);
}

// The default group: NONE, no prologue (it is inserted into other
// documents), and a product that changes nothing.
TEST_F(QuarkSmearingTest, DefaultDisplacementGroupIsNoneWithoutPrologue) {
  const Veltra::GroupXML_t g = Veltra::QuarkDisplacementEnv::nullXMLGroup();
  EXPECT_EQ(g.id, "NONE");
  EXPECT_EQ(g.path, "");
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(g.xml,
              "\n<Displacement>\n  <DisplacementType>NONE</DisplacementType>\n</Displacement>");
  }
  const LatticeFermion psi = randomField<LatticeFermion>(44);
  LatticeFermion out(psi);
  (*Veltra::createFromGroup<Veltra::TheFermDisplacementFactory>(g, "/Displacement"))(
      out, unitGauge(), Veltra::MINUS);
  EXPECT_TRUE(sameBitsField(out, psi));
}

TEST_F(QuarkSmearingTest, DisplacementParamsWriteWhatTheyRead) {
  std::istringstream is(simple(-4, 2));
  ZAM::XMLReader xml(is);
  const auto p =
      Veltra::readRecord<Veltra::SimpleQuarkDisplacementEnv::Params>(xml, "/Displacement");
  EXPECT_EQ(p.disp_length, -4);
  EXPECT_EQ(p.disp_dir, 2);
  ZAM::XMLBufferWriter out;
  Veltra::SimpleQuarkDisplacementEnv::write(out, "Displacement", p);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(out.printCurrentContext(),
              "\n<Displacement>\n  <disp_length>-4</disp_length>\n  <disp_dir>2</disp_dir>\n"
              "</Displacement>");
  }
}

// ---- gaussian smearing -------------------------------------------------------------------

template <class F>
F smeared(const Gauge& u, const F& chi, double w, int n, int j_decay) {
  F out(chi);
  Veltra::gausSmear(u, out, ZAM::Real(w), n, j_decay);
  return out;
}

// 1 in spin 1, colour 2 (real part) at x0, 0 elsewhere.
LatticeFermion pointAt(const std::vector<int>& x0) {
  LatticeFermion f;
  f = ZAM::zero;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    if (atSite(i, x0)) f.elem(i).elem(1).elem(2) = ZAM::RComplex<double>(1.0, 0.0);
  return f;
}

// One iteration on unit links spreads the point to its neighbours in the
// smeared directions: 1 - 2d w^2/4 at the point, w^2/4 at each of the 2d
// neighbours, 0 elsewhere (d = 3 directions for j_decay 3, 4 for 4).
TEST_F(QuarkSmearingTest, OneIterationSpreadsAPointToItsNeighbours) {
  const double w = 1.3;
  const std::vector<int> x0 = {1, 2, 3, 5};
  for (int j_decay : {3, 4}) {
    const int dirs = j_decay == 3 ? 3 : 4;
    const LatticeFermion s = smeared(unitGauge(), pointAt(x0), w, 1, j_decay);
    EXPECT_TRUE(everyWord(s, [&](const std::vector<int>& x, int k, double v) {
      int away = 0, steps = 0;
      for (int mu = 0; mu < ZAM::Nd; ++mu) {
        const int L = ZAM::Layout::lattSize()[mu];
        const int d = ((x[mu] - x0[mu]) % L + L) % L;
        if (d != 0) {
          ++away;
          steps += (d == 1 || d == L - 1) && mu < dirs ? 1 : 2;
        }
      }
      double want = 0.0;
      if (k == 2 * (3 * 1 + 2)) {
        if (away == 0) want = 1.0 - 2 * dirs * w * w / 4;
        if (away == 1 && steps == 1) want = w * w / 4;
      }
      return std::fabs(v - want) <= 1e-14;
    })) << j_decay;
  }
}

// A width of 0 or no iteration leaves the field bit for bit (the two-step
// form would divide by a = 0).
TEST_F(QuarkSmearingTest, NoIterationOrWidthZeroLeaveTheField) {
  const Gauge u = gaugeFrom(51, randomSU3);
  const LatticePropagator prop = randomField<LatticePropagator>(52);
  EXPECT_TRUE(sameBitsField(smeared(u, prop, 0.0, 5, 3), prop));
  EXPECT_TRUE(sameBitsField(smeared(u, prop, 2.0, 0, 3), prop));
  EXPECT_TRUE(sameBitsField(smeared(u, prop, 2.0, -1, 3), prop));
}

// On unit links a constant field, and a field that varies only along the
// direction left out, are fixed points.
TEST_F(QuarkSmearingTest, FieldsConstantInTheSmearedDirectionsStay) {
  LatticeColorVector c, t;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const std::vector<int> x = coordsOf(i);
    for (int k = 0; k < wordsOf<LatticeColorVector::Subtype_t>(); ++k) {
      wordsAt(c, i)[k] = std::cos(0.5 + k);
      wordsAt(t, i)[k] = std::cos(0.5 + k + 0.9 * x[3]);
    }
  }
  EXPECT_LE(maxDiff(smeared(unitGauge(), c, 2.5, 4, 4), c), 1e-13);
  EXPECT_LE(maxDiff(smeared(unitGauge(), t, 2.5, 4, 3), t), 1e-13);
}

// A propagator smears as its twelve columns do, and smearing is gauge
// covariant.
TEST_F(QuarkSmearingTest, GaussianSmearingIsLinearAndGaugeCovariant) {
  const Gauge u = gaugeFrom(61, randomSU3);
  const LatticePropagator prop = randomField<LatticePropagator>(62);
  const LatticePropagator s = smeared(u, prop, 2.0, 3, 3);
  for (int c = 0; c < 3; ++c)
    for (int sp = 0; sp < 4; ++sp) {
      LatticeFermion col, scol;
      Veltra::PropToFerm(prop, col, c, sp);
      Veltra::PropToFerm(s, scol, c, sp);
      EXPECT_LE(maxDiff(smeared(u, col, 2.0, 3, 3), scol), 1e-13) << c << sp;
    }
  const ZAM::LatticeColorMatrix g = randomGaugeTransformation(63);
  EXPECT_LE(relDiff(smeared(gaugeTransformed(u, g), gaugeTransformed(prop, g), 2.0, 3, 3),
                    gaugeTransformed(s, g)),
            1e-13);
}

// ---- quark-smearing kinds ----------------------------------------------------------------

std::string gaussianGroup(double w, int n, int dir) {
  std::ostringstream os;
  os << "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>" << w
     << "</wvf_param><wvfIntPar>" << n << "</wvfIntPar><no_smear_dir>" << dir
     << "</no_smear_dir></SmearingParam>";
  return os.str();
}

TEST_F(QuarkSmearingTest, SmearingKindsApplyGausSmearOrNothing) {
  const Gauge u = gaugeFrom(71, randomSU3);
  const LatticeColorVector v = randomField<LatticeColorVector>(72);
  LatticeColorVector out(v);
  (*smearingOf<LatticeColorVector>(gaussianGroup(1.5, 4, 2)))(out, u);
  EXPECT_TRUE(sameBitsField(out, smeared(u, v, 1.5, 4, 2)));
  LatticePropagator prop = randomField<LatticePropagator>(73);
  const LatticePropagator keep(prop);
  (*smearingOf<LatticePropagator>("<SmearingParam><wvf_kind>NONE</wvf_kind></SmearingParam>"))(prop,
                                                                                               u);
  EXPECT_TRUE(sameBitsField(prop, keep));
  EXPECT_TRUE(Veltra::QuarkSmearingEnv::registerAll());
  EXPECT_EQ(Veltra::TheFermSmearingFactory::Instance().keys(),
            (std::vector<std::string>{"GAUGE_INV_GAUSSIAN", "NONE"}));
}

TEST_F(QuarkSmearingTest, DefaultSmearingGroupAndWriters) {
  const Veltra::GroupXML_t g = Veltra::QuarkSmearingEnv::nullXMLGroup();
  EXPECT_EQ(g.id, "NONE");
  EXPECT_EQ(g.path, "");
  std::istringstream is(gaussianGroup(2.5, 7, 3));
  ZAM::XMLReader xml(is);
  const auto p = Veltra::readRecord<Veltra::GausQuarkSmearingEnv::Params>(xml, "/SmearingParam");
  ZAM::XMLBufferWriter out;
  Veltra::GausQuarkSmearingEnv::write(out, "SmearingParam", p);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(g.xml, "\n<SmearingParam>\n  <wvf_kind>NONE</wvf_kind>\n</SmearingParam>");
    EXPECT_EQ(out.printCurrentContext(),
              "\n<SmearingParam>\n  <wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind>\n"
              "  <wvf_param>2.5</wvf_param>\n  <wvfIntPar>7</wvfIntPar>\n"
              "  <no_smear_dir>3</no_smear_dir>\n</SmearingParam>");
  }
}

}  // namespace
