// The staggered nucleon contraction on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: unit propagators give 36 per even site, V3 and V3/8 for the
// determinant forms; three equal propagators give 36 times the
// determinant; invariance under a gauge transformation at the sink and a
// colour rotation at the source; the order from the source slice and the
// antiperiodic signs.
#include <gtest/gtest.h>

#include <complex>

#include "gauge_test_util.h"
#include "meas/hadron/baryon_s.h"
#include "zam.h"

namespace {

using ZAM::LatticeStaggeredPropagator;
typedef std::complex<double> Cd;

struct StaggeredBaryonTest : public ::testing::Test {
  void SetUp() override { gaugetest::ensureLayout(4, 4, 4, 8); }
};

Cd value(const ZAM::Complex& c) {
  return {c.elem().elem().elem().real(), c.elem().elem().elem().imag()};
}

ZAM::multi1d<int> sourceAt(int t0) {
  ZAM::multi1d<int> t_srce(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) t_srce[mu] = 0;
  t_srce[3] = t0;
  return t_srce;
}

ZAM::multi1d<ZAM::Complex> nucleon(const LatticeStaggeredPropagator& q1,
                                   const LatticeStaggeredPropagator& q2,
                                   const LatticeStaggeredPropagator& q3, int t0 = 0, int bc = 0) {
  ZAM::multi1d<ZAM::Complex> c;
  Veltra::baryon_s(q1, q2, q3, c, sourceAt(t0), 3, bc);
  return c;
}

// The largest difference between two correlators, relative to the largest
// entry of the first.
double relDiff(const ZAM::multi1d<ZAM::Complex>& a, const ZAM::multi1d<ZAM::Complex>& b) {
  EXPECT_EQ(a.size(), b.size());
  double m = 0, d = 0;
  for (int t = 0; t < a.size(); ++t) {
    m = std::max(m, std::abs(value(a[t])));
    d = std::max(d, std::abs(value(a[t]) - value(b[t])));
  }
  return d / m;
}

TEST_F(StaggeredBaryonTest, UnitPropagatorsGiveThirtySixPerEvenSite) {
  const LatticeStaggeredPropagator one = 1.0;
  const double V3 = 4 * 4 * 4;
  ZAM::multi1d<ZAM::Complex> det_all, det_even;
  Veltra::baryon_s(one, det_all, sourceAt(0), 3, 0);
  Veltra::baryon_local_s(one, det_even, sourceAt(0), 3, 0);
  const ZAM::multi1d<ZAM::Complex> three = nucleon(one, one, one);
  ASSERT_EQ(three.size(), 8);
  ASSERT_EQ(det_all.size(), 8);
  ASSERT_EQ(det_even.size(), 8);
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(value(three[t]), Cd(36 * V3 / 8, 0)) << t;
    EXPECT_EQ(value(det_all[t]), Cd(V3, 0)) << t;
    EXPECT_EQ(value(det_even[t]), Cd(V3 / 8, 0)) << t;
  }
}

// With one propagator Q three times the contraction is 36 det Q at every
// site: the 36-term sum against the determinant form.
TEST_F(StaggeredBaryonTest, ThreeEqualPropagatorsGiveThirtySixDeterminants) {
  const LatticeStaggeredPropagator q = gaugetest::randomField<LatticeStaggeredPropagator>(7);
  ZAM::multi1d<ZAM::Complex> det_even;
  Veltra::baryon_local_s(q, det_even, sourceAt(0), 3, 0);
  for (int t = 0; t < det_even.size(); ++t) det_even[t] = ZAM::Real(36.0) * det_even[t];
  EXPECT_LE(relDiff(det_even, nucleon(q, q, q)), 1e-13);
}

// Q_i(x) -> g(x) Q_i(x) h: each epsilon meets three matrices of
// determinant 1, so the nucleon does not change.
TEST_F(StaggeredBaryonTest, NucleonIsGaugeAndSourceRotationInvariant) {
  const LatticeStaggeredPropagator q1 = gaugetest::randomField<LatticeStaggeredPropagator>(11);
  const LatticeStaggeredPropagator q2 = gaugetest::randomField<LatticeStaggeredPropagator>(12);
  const LatticeStaggeredPropagator q3 = gaugetest::randomField<LatticeStaggeredPropagator>(13);
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(14);
  std::mt19937_64 gen(15);
  const gaugetest::M3 h_site = gaugetest::randomSU3(gen);
  ZAM::LatticeColorMatrix h;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) gaugetest::put(h, i, h_site);
  const auto rotated = [&](const LatticeStaggeredPropagator& q) {
    LatticeStaggeredPropagator r = g * q * h;
    return r;
  };
  const ZAM::multi1d<ZAM::Complex> before = nucleon(q1, q2, q3);
  EXPECT_LE(relDiff(before, nucleon(rotated(q1), rotated(q2), rotated(q3))), 1e-12);
  // Not a trivial invariant: another second quark changes the result.
  EXPECT_GT(relDiff(before, nucleon(q1, q1, q3)), 1e-3);
}

// A propagator diag(t + 1, 1, 1) has det t + 1 on slice t: the correlator
// starts at the source slice, and with a negative boundary specifier the
// slices before it change sign.
TEST_F(StaggeredBaryonTest, CorrelatorStartsAtTheSourceSliceWithItsBoundarySigns) {
  LatticeStaggeredPropagator q = 1.0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    gaugetest::wordsAt(q, i)[0] = gaugetest::coordsOf(i)[3] + 1.0;  // element (0, 0), real
  const double V3 = 64;
  for (int bc : {0, 1, -1}) {
    ZAM::multi1d<ZAM::Complex> c;
    Veltra::baryon_s(q, c, sourceAt(2), 3, bc);
    ASSERT_EQ(c.size(), 8);
    for (int k = 0; k < 8; ++k) {
      const int t = (k + 2) % 8;
      const double sign = (bc < 0 && t < 2) ? -1 : 1;
      EXPECT_EQ(value(c[k]), Cd(sign * V3 * (t + 1), 0)) << bc << " " << k;
    }
  }
}

}  // namespace
