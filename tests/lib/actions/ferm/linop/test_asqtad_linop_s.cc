// The asqtad hopping term and operators on a 4^3 x 8 lattice: D on plane
// waves of the unit field against its momentum-space form, the
// anti-hermiticity of D between the checkerboards, MINUS as -D leaving the
// other checkerboard alone, gauge covariance of D, M psi = 2 Mass psi and
// M^dag M psi = 4 Mass^2 psi for a constant psi on the unit field, and
// AsqtadMdagM as the even block of M^dag M.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "asqtad_test_util.h"

namespace {

using namespace asqtadtest;
using Veltra::MINUS;
using Veltra::PLUS;

struct AsqtadOperators : Lattice, ::testing::Test {
  std::unique_ptr<Veltra::AsqtadFermAct> S = action(0.3, 0.9);
  Gauge hot = statestest::randomGauge(21);
  State state{S->createState(hot)};
  Veltra::ZAMStaggeredDslash D{asqtadState(state)};
};

// psi(x) = exp(i p.x) (1, 2i, -1) with p_mu = 2 pi n_mu / L_mu.
SF planeWave(const int* n, std::complex<double> scale = 1.0) {
  SF f;
  const std::complex<double> v[3] = {1.0, {0.0, 2.0}, -1.0};
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const std::vector<int> x = gaugetest::coordsOf(i);
    double phase = 0;
    for (int mu = 0; mu < 4; ++mu) phase += 2 * M_PI * n[mu] * x[mu] / statestest::extent(mu);
    double* w = gaugetest::wordsAt(f, i);
    for (int c = 0; c < 3; ++c) {
      const std::complex<double> z = scale * std::polar(1.0, phase) * v[c];
      w[2 * c] = z.real();
      w[2 * c + 1] = z.imag();
    }
  }
  return f;
}

TEST_F(AsqtadOperators, PlaneWavesOfTheUnitField) {
  // On the unit field with u0 = 1 the links are (9/8) alpha and -(1/24)
  // alpha, so D e^{ipx} = sum_mu alpha_mu(x) i (9/4 sin p_mu - 1/12 sin 3 p_mu)
  // e^{ipx}.
  auto free = action(0.1, 1.0);
  State s(free->createState(statestest::unitGauge()));
  Veltra::ZAMStaggeredDslash D0(asqtadState(s));
  const int momenta[][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 2, 3}, {1, 1, 1, 1}, {3, 2, 1, 5}};
  for (const auto& n : momenta) {
    const SF psi = planeWave(n);
    SF chi;
    D0(chi, psi, PLUS);
    const double err = gaugetest::maxOverSites([&](int i) {
      const std::vector<int> x = gaugetest::coordsOf(i);
      std::complex<double> k = 0;
      for (int mu = 0; mu < 4; ++mu) {
        const double p = 2 * M_PI * n[mu] / statestest::extent(mu);
        k += double(alphaAt(x, mu)) * std::complex<double>(0.0, 2.25 * std::sin(p) -
                                                                    std::sin(3 * p) / 12);
      }
      const double* got = gaugetest::wordsAt(chi, i);
      const double* in = gaugetest::wordsAt(psi, i);
      double m = 0;
      for (int c = 0; c < 3; ++c) {
        const std::complex<double> want = k * std::complex<double>(in[2 * c], in[2 * c + 1]);
        m = std::max(m, std::abs(want - std::complex<double>(got[2 * c], got[2 * c + 1])));
      }
      return m;
    });
    EXPECT_LE(err, 1e-13) << n[0] << n[1] << n[2] << n[3];
  }
}

TEST_F(AsqtadOperators, HoppingTermIsAntiHermitian) {
  for (int cb = 0; cb < 2; ++cb) {
    const SF phi = onCheckerboard(randomFermion(31), cb);
    const SF psi = onCheckerboard(randomFermion(32), 1 - cb);
    SF a = ZAM::zero, b = ZAM::zero;
    D.apply(a, psi, PLUS, cb);
    D.apply(b, phi, PLUS, 1 - cb);
    const std::complex<double> lhs = inner(phi, a), rhs = -inner(b, psi);
    EXPECT_LE(std::abs(lhs - rhs), 1e-12 * std::abs(lhs)) << cb;
    EXPECT_GT(std::abs(lhs), 1.0);
  }
}

TEST_F(AsqtadOperators, MinusIsMinusPlusOnTheTargetCheckerboardOnly) {
  const SF psi = randomFermion(33), before = randomFermion(34);
  for (int cb = 0; cb < 2; ++cb) {
    SF p = before, m = before;
    D.apply(p, psi, PLUS, cb);
    D.apply(m, psi, MINUS, cb);
    SF sum = p + m;
    EXPECT_EQ(gaugetest::maxWord(onCheckerboard(sum, cb)), 0.0) << cb;
    EXPECT_TRUE(gaugetest::sameBitsField(onCheckerboard(p, 1 - cb), onCheckerboard(before, 1 - cb)));
    EXPECT_TRUE(gaugetest::sameBitsField(onCheckerboard(m, 1 - cb), onCheckerboard(before, 1 - cb)));
  }
}

TEST_F(AsqtadOperators, HoppingTermIsGaugeCovariant) {
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(35);
  State sg(S->createState(gaugetest::gaugeTransformed(hot, g)));
  Veltra::ZAMStaggeredDslash Dg(asqtadState(sg));
  const SF psi = randomFermion(36);
  SF chi, chig;
  D(chi, psi, PLUS);
  Dg(chig, gaugetest::gaugeTransformed(psi, g), PLUS);
  EXPECT_LE(gaugetest::maxDiff(chig, gaugetest::gaugeTransformed(chi, g)), 1e-12);
}

TEST_F(AsqtadOperators, ConstantFieldOnTheUnitGaugeField) {
  const double mass = 0.35;
  auto free = action(mass, 1.0);
  State s(free->createState(statestest::unitGauge()));
  Veltra::Handle<Veltra::AsqtadLinOp> M(free->linOp(s));
  Veltra::Handle<Veltra::AsqtadMdagM> N(free->lMdagM(s));
  SF psi = ZAM::zero;
  const int zero[4] = {0, 0, 0, 0};
  psi = planeWave(zero, {0.5, -0.25});
  SF chi;
  (*M)(chi, psi, PLUS);
  EXPECT_LE(gaugetest::maxDiff(chi, SF(ZAM::Real(2 * mass) * psi)), 1e-14);
  const SF before = randomFermion(37);
  SF chi2 = before;
  (*N)(chi2, psi, PLUS);
  EXPECT_LE(gaugetest::maxDiff(onCheckerboard(chi2, 0),
                               onCheckerboard(SF(ZAM::Real(4 * mass * mass) * psi), 0)),
            1e-14);
  EXPECT_TRUE(gaugetest::sameBitsField(onCheckerboard(chi2, 1), onCheckerboard(before, 1)));
}

TEST_F(AsqtadOperators, NormalOperatorIsTheEvenBlockOfMdagM) {
  Veltra::Handle<Veltra::AsqtadLinOp> M(S->linOp(state));
  Veltra::Handle<Veltra::AsqtadMdagM> N(S->lMdagM(state));
  const SF psi = onCheckerboard(randomFermion(38), 0);
  SF t, full, plus, minus;
  (*M)(t, psi, PLUS);
  (*M)(full, t, MINUS);
  (*N)(plus, psi, PLUS);
  (*N)(minus, psi, MINUS);
  EXPECT_LE(gaugetest::maxDiff(onCheckerboard(plus, 0), onCheckerboard(full, 0)),
            1e-12 * gaugetest::maxWord(full));
  EXPECT_TRUE(gaugetest::sameBitsField(onCheckerboard(plus, 0), onCheckerboard(minus, 0)));
  EXPECT_EQ(&N->subset(), &ZAM::rb[0]);
  // M^dag is 2 Mass - D: <x, M y> = <M^dag x, y> on all sites.
  const SF x = randomFermion(39), y = randomFermion(40);
  SF My, Mdx;
  (*M)(My, y, PLUS);
  (*M)(Mdx, x, MINUS);
  EXPECT_LE(std::abs(inner(x, My) - inner(Mdx, y)), 1e-12 * std::abs(inner(x, My)));
}

TEST_F(AsqtadOperators, MassZeroDiagonalBlocksWriteZero) {
  Veltra::AsqtadLinOp M0(asqtadState(state), 0.0);
  const SF psi = randomFermion(41);
  for (int cb = 0; cb < 2; ++cb) {
    SF chi = randomFermion(42);
    if (cb == 0)
      M0.evenEvenLinOp(chi, psi, PLUS);
    else
      M0.oddOddLinOp(chi, psi, PLUS);
    EXPECT_EQ(gaugetest::maxWord(onCheckerboard(chi, cb)), 0.0) << cb;
  }
}

}  // namespace

// The site pass and the shift form: the portable loop gives the same bits
// on both checkerboards, for PLUS and MINUS, and in place (chi the same
// field as psi); every SIMD loop this processor runs agrees to rounding.
// apply takes the site pass whenever every block split over nodes is at
// least three sites thick.
TEST_F(AsqtadOperators, SitePassEqualsShiftForm) {
  bool thick = true;
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    thick = thick && (ZAM::Layout::logicalSize()[mu] == 1 || ZAM::Layout::subgridLattSize()[mu] >= 3);
  EXPECT_EQ(D.usesStencil(), thick);
  const SF psi = randomFermion(5);
  auto differingSites = [](SF& x, SF& y) {
    int n = 0;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
      n += std::memcmp(gaugetest::wordsAt(x, i), gaugetest::wordsAt(y, i), 6 * sizeof(double)) != 0;
    return n;
  };
  const int chosen = Veltra::staggeredGetPath();
  for (int path : {0, 1, 2}) {
    if (!Veltra::staggeredPathAvailable(path)) continue;
    ASSERT_EQ(Veltra::staggeredSetPath(path), 0);
    for (int cb = 0; cb < 2; ++cb) {
      for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
        SF a = randomFermion(6), b = a;
        D.apply(a, psi, isign, cb);
        D.applyByShifts(b, psi, isign, cb);
        if (path == 0)
          EXPECT_EQ(differingSites(a, b), 0) << "cb " << cb << " isign " << isign;
        else
          EXPECT_LT(norm(SF(a - b)), 1e-14 * norm(b)) << "path " << path << " cb " << cb;
        SF inPlace = psi, expected = psi;
        D.apply(inPlace, inPlace, isign, cb);
        D.apply(expected, psi, isign, cb);
        EXPECT_EQ(differingSites(inPlace, expected), 0) << "in place, path " << path;
      }
    }
  }
  EXPECT_EQ(Veltra::staggeredSetPath(chosen), 0);
  EXPECT_EQ(Veltra::staggeredSetPath(7), -1);
}
