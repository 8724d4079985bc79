// Gaussian smearing on a 4^3 x 8 lattice, on 1 and 4 processes: the spread
// of a point in one iteration, the cases that leave the field alone (no
// iteration, width 0), its fixed points, its linearity and gauge covariance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "meas/smear/gaus_smear.h"
#include "quark_smearing_test_util.h"
#include "quark_test_util.h"
#include "util/ferm/transf.h"

using namespace quarksmeartest;

namespace {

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

}  // namespace
