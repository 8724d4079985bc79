// Stout smearing of whole gauge fields on a 4^4 lattice, on 1 and 4
// processes: the special cases that must give copies or the unit field,
// SU(3) output, gauge covariance under a random SU(3) transformation, an
// asymmetric weight matrix, and the force recursion against a central
// finite difference of S(U) = Re sum tr(Fv smear(U)).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gauge_test_util.h"
#include "util/gauge/stout_utils.h"
#include "zam_map.h"
#include "zam_reduction.h"

using namespace gaugetest;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::multi2d;
typedef multi1d<LatticeColorMatrix> Gauge;

namespace {

multi1d<bool> dirs(bool a, bool b, bool c, bool d) {
  multi1d<bool> m(4);
  m[0] = a;
  m[1] = b;
  m[2] = c;
  m[3] = d;
  return m;
}

// rho[mu][nu] = base + skew (mu - nu): asymmetric unless skew is 0.
multi2d<ZAM::Real> weights(double base, double skew) {
  multi2d<ZAM::Real> r(4, 4);
  for (int mu = 0; mu < 4; ++mu)
    for (int nu = 0; nu < 4; ++nu) r(mu, nu) = base + skew * (mu - nu);
  return r;
}

Gauge smeared(const Gauge& u, const multi1d<bool>& d, const multi2d<ZAM::Real>& rho) {
  Gauge v(ZAM::Nd);
  Veltra::Stouting::smear_links(u, v, d, rho);
  return v;
}

bool sameBits(const LatticeColorMatrix& a, const LatticeColorMatrix& b) {
  bool same = true;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    same = same && std::memcmp(&a.elem(i), &b.elem(i), sizeof(a.elem(i))) == 0;
  return same;
}

double maxDiff(const LatticeColorMatrix& a, const LatticeColorMatrix& b) {
  return maxOverSites([&](int i) { return double(dist(at(a, i), at(b, i))); });
}

class StoutSmear : public ::testing::Test, public LayoutReady {
 protected:
  // Links a random distance from 1 (SU(3)), so staples do not cancel.
  Gauge u = gaugeFrom(21, randomSU3);
};

TEST_F(StoutSmear, CopiesWhereNothingIsSmeared) {
  // No direction smeared, or every weight zero: copies of the links.
  for (int k = 0; k < 2; ++k) {
    const Gauge v = k == 0 ? smeared(u, dirs(false, false, false, false), weights(0.1, 0.02))
                           : smeared(u, dirs(true, true, true, true), weights(0.0, 0.0));
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      if (k == 0) {
        EXPECT_TRUE(sameBits(v[mu], u[mu])) << mu;
      } else {
        EXPECT_LE(maxDiff(v[mu], u[mu]), 1e-15) << mu;
      }
    }
  }
  // The force recursion then returns the force unchanged.
  Gauge F = gaugeFrom(22, [](std::mt19937_64& g) { return randomMatrix(g); });
  const Gauge F0 = F;
  Veltra::Stouting::deriv_recurse(F, dirs(false, false, false, false), weights(0.1, 0.02), u);
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameBits(F[mu], F0[mu]));
  Veltra::Stouting::deriv_recurse(F, dirs(true, true, true, true), weights(0.0, 0.0), u);
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_LE(maxDiff(F[mu], F0[mu]), 1e-15);
}

TEST_F(StoutSmear, UnitFieldStaysUnit) {
  Gauge one(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) one[mu] = 1.0;
  const Gauge v = smeared(one, dirs(true, true, true, true), weights(0.15, 0.0));
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    EXPECT_LE(maxOverSites([&](int i) { return double(dist(at(v[mu], i), unitM())); }), 1e-15);
}

TEST_F(StoutSmear, OutputIsSU3AndTimeLinksAreCopied) {
  const Gauge v = smeared(u, dirs(true, true, true, false), weights(0.12, 0.03));
  for (int mu = 0; mu < 3; ++mu) {
    EXPECT_LE(maxOverSites([&](int i) { return double(su3Deviation(at(v[mu], i))); }), 1e-14);
    EXPECT_GT(maxDiff(v[mu], u[mu]), 1e-3);  // really smeared
  }
  EXPECT_TRUE(sameBits(v[3], u[3]));

  // Spatial links see spatial staples only: changing the time links
  // changes nothing.
  Gauge u2 = u;
  u2[3] = fieldFrom(99, randomSU3);
  const Gauge v2 = smeared(u2, dirs(true, true, true, false), weights(0.12, 0.03));
  for (int mu = 0; mu < 3; ++mu) EXPECT_TRUE(sameBits(v2[mu], v[mu]));
}

// The smearing of U_mu reads row mu of rho only.
TEST_F(StoutSmear, AsymmetricWeightsReadTheirOwnRow) {
  multi2d<ZAM::Real> rho = weights(0.1, 0.02);
  const Gauge v = smeared(u, dirs(true, true, true, true), rho);
  for (int nu = 1; nu < 4; ++nu) rho(nu, 0) = 0.3;  // column 0 outside row 0
  const Gauge w = smeared(u, dirs(true, true, true, true), rho);
  EXPECT_TRUE(sameBits(w[0], v[0]));
  EXPECT_GT(maxDiff(w[1], v[1]), 1e-3);
}

// Smearing commutes with U_mu(x) -> g(x) U_mu(x) g^+(x + mu).
TEST_F(StoutSmear, GaugeCovariant) {
  const LatticeColorMatrix g = fieldFrom(23, randomSU3);
  auto transform = [&](const Gauge& x) {
    Gauge y(ZAM::Nd);
    for (int mu = 0; mu < ZAM::Nd; ++mu)
      y[mu] = (g * x[mu]) * adj(ZAM::shift(g, ZAM::FORWARD, mu));
    return y;
  };
  for (const multi1d<bool>& d : {dirs(true, true, true, true), dirs(true, false, true, false)}) {
    const multi2d<ZAM::Real> rho = weights(0.11, 0.025);
    const Gauge a = smeared(transform(u), d, rho);
    const Gauge b = transform(smeared(u, d, rho));
    for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_LE(maxDiff(a[mu], b[mu]), 1e-14) << mu;
  }
}

// dS along dU from deriv_recurse against a central difference of
// S(U) = Re sum over x, mu of tr(Fv_mu(x) V_mu(x)), V = smear(U), for a
// direction dU that leaves SU(3) and an asymmetric rho.
TEST_F(StoutSmear, ForceMatchesFiniteDifference) {
  const Gauge Fv = gaugeFrom(24, [](std::mt19937_64& r) { return randomMatrix(r); });
  const Gauge dU = gaugeFrom(25, [](std::mt19937_64& r) { return randomMatrix(r); });
  for (const multi1d<bool>& d : {dirs(true, true, true, true), dirs(true, true, false, true)}) {
    const multi2d<ZAM::Real> rho = weights(0.1, 0.03);
    auto S = [&](double h) {
      Gauge x(ZAM::Nd);
      for (int mu = 0; mu < ZAM::Nd; ++mu) x[mu] = u[mu] + h * dU[mu];
      const Gauge v = smeared(x, d, rho);
      double s = 0.0;
      for (int mu = 0; mu < ZAM::Nd; ++mu) s += toDouble(sum(real(trace(Fv[mu] * v[mu]))));
      return s;
    };
    Gauge F = Fv;
    Veltra::Stouting::deriv_recurse(F, d, rho, u);
    double analytic = 0.0;
    for (int mu = 0; mu < ZAM::Nd; ++mu) analytic += toDouble(sum(real(trace(F[mu] * dU[mu]))));
    // Richardson extrapolation of two central differences (error h^4).
    const double h = 1e-3;
    const double d1 = (S(h) - S(-h)) / (2 * h);
    const double d2 = (S(h / 2) - S(-h / 2)) / h;
    const double numeric = (4 * d2 - d1) / 3;
    EXPECT_LE(std::fabs(numeric - analytic), 1e-9 * std::fabs(analytic))
        << "analytic " << analytic << " numeric " << numeric;
  }
}

}  // namespace
