// What the Wilson-type operators are checked for together, over both
// hopping terms, on 1, 2 and 4 processes: adjoints, flop counts, forces
// against finite differences of chi^dag M psi, parity-Wilson at H = 0
// being Wilson, and the free field: on unit links, antiperiodic in time,
// the operators act on plane waves with the eigenvalues of the free Wilson
// operator m + sum (1 - cos p) +/- i |sin p| (and +/- i sqrt(H^2 +
// |sin p|^2) with the parity-breaking term), worked out here.
#include <gtest/gtest.h>

#include "wilson_linops_test_util.h"

namespace {

using namespace wilsonlinoptest;

TYPED_TEST(Operators, MinusAppliesTheAdjoint) {
  const State s = antiperiodicState(this->u);
  expectAdjoint(typename TestFixture::EO(s, real(0.2), aniso(3, 1.5, 1.0)), this->a, this->b,
                "even-odd Wilson");
  expectAdjoint(typename TestFixture::UN(s, real(0.2), aniso(3, 1.5, 1.0)), this->a, this->b,
                "Wilson");
  expectAdjoint(typename TestFixture::PEO(s, real(0.1), real(0.6)), this->a, this->b,
                "even-odd parity-Wilson");
  expectAdjoint(typename TestFixture::PUN(s, real(0.1), real(0.6)), this->a, this->b,
                "parity-Wilson");
  expectAdjoint(typename TestFixture::HW(s, real(0.1), real(0.85)), this->a, this->b,
                "Hamber-Wu");
}

TYPED_TEST(Operators, FlopCounts) {
  const State s = periodicState(this->u);
  const unsigned long sites = ZAM::Layout::sitesOnNode(), half = sites / 2;
  EXPECT_EQ(typename TestFixture::EO(s, real(0.1)).nFlops(), half * 2712);
  EXPECT_EQ(typename TestFixture::UN(s, real(0.1)).nFlops(), sites * 1368);
  EXPECT_EQ(typename TestFixture::PEO(s, real(0.1), real(0.2)).nFlops(), half * 2832);
  EXPECT_EQ(typename TestFixture::PUN(s, real(0.1), real(0.2)).nFlops(), 0u);
  EXPECT_EQ(typename TestFixture::HW(s, real(0.1), real(0.9)).nFlops(), sites * 5928);
  TypeParam D;
  D.create(s);
  EXPECT_EQ(D.nFlops(), 1320u);
}

// exp(i p.x) eta, p_mu = 2 pi n_mu / L_mu in space and (2 n_3 + 1) pi / L_3
// in time (antiperiodic).
struct Wave {
  std::array<double, 4> p;
  LatticeFermion psi;
};
Wave wave(int n0, int n1, int n2, int n3) {
  const double pi = std::acos(-1.0);
  Wave w;
  const int n[4] = {n0, n1, n2, n3};
  for (int mu = 0; mu < 3; ++mu) w.p[mu] = 2 * pi * n[mu] / statestest::extent(mu);
  w.p[3] = (2 * n[3] + 1) * pi / statestest::extent(3);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const statestest::Coords x = statestest::coords(i);
    const Cd ph = std::polar(1.0, w.p[0] * x[0] + w.p[1] * x[1] + w.p[2] * x[2] + w.p[3] * x[3]);
    for (int k = 0; k < 12; ++k) {
      const Cd v = ph * Cd(std::sin(0.9 * k + 0.3), std::cos(1.7 * k));
      words(w.psi, i)[2 * k] = v.real();
      words(w.psi, i)[2 * k + 1] = v.imag();
    }
  }
  return w;
}

// For M = r + i B with B hermitian, B^2 = q^2: the eigenvalues are r +/- i q,
// so (M - r)^2 psi = -q^2 psi and M^dag M psi = (r^2 + q^2) psi for every
// spinor of the wave.
void expectFreeSpectrum(const Veltra::LinearOperator<LatticeFermion>& M, const Wave& w,
                        double r, double q2) {
  const ZAM::Real mr(-r);
  LatticeFermion m1, m2, x, y;
  M(m1, w.psi, PLUS);
  x = m1 + mr * w.psi;  // (M - r) psi
  M(m2, x, PLUS);
  y = m2 + mr * x;  // (M - r)^2 psi
  const LatticeFermion expect = ZAM::Real(-q2) * w.psi;
  EXPECT_LE(maxDiff(y, expect), 1e-12) << "p = " << w.p[0] << " " << w.p[1] << " " << w.p[2]
                                       << " " << w.p[3];
  M(m2, m1, MINUS);
  const LatticeFermion expect2 = ZAM::Real(r * r + q2) * w.psi;
  EXPECT_LE(maxDiff(m2, expect2), 1e-12);
}

TYPED_TEST(Operators, PlaneWavesHaveTheFreeEigenvalues) {
  const State s = antiperiodicState(statestest::unitGauge());
  const double mass = 0.15, H = 0.4;
  typename TestFixture::UN un(s, real(mass));
  typename TestFixture::PUN pun(s, real(mass), real(H));
  typename TestFixture::EO eo(s, real(mass));
  struct Unprec : Veltra::LinearOperator<LatticeFermion> {
    const typename TestFixture::EO* op;
    void operator()(LatticeFermion& c, const LatticeFermion& p,
                    Veltra::PlusMinus sg) const override {
      op->unprecLinOp(c, p, sg);
    }
    const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
  } eoFull;
  eoFull.op = &eo;
  for (const Wave& w : {wave(0, 0, 0, 0), wave(1, 0, 0, 0), wave(0, 2, 1, 3), wave(3, 1, 2, 6)}) {
    double r = mass, q2 = 0;
    for (int mu = 0; mu < 4; ++mu) {
      r += 1 - std::cos(w.p[mu]);
      q2 += std::sin(w.p[mu]) * std::sin(w.p[mu]);
    }
    expectFreeSpectrum(un, w, r, q2);
    expectFreeSpectrum(eoFull, w, r, q2);
    expectFreeSpectrum(pun, w, r, q2 + H * H);
  }
}

TYPED_TEST(Operators, ForcesMatchFiniteDifferences) {
  typedef typename TestFixture::EO EO;
  typedef typename TestFixture::UN UN;
  typedef typename TestFixture::PEO PEO;
  typedef typename TestFixture::PUN PUN;
  const Creator ap = antiperiodicCreator(), sf = schroedingerCreator();
  LatticeFermion chi = this->a, psi = this->b;
  sf->getBC().modifyF(chi);
  sf->getBC().modifyF(psi);
  for (const Creator& c : {ap, sf}) {
    expectForce(c, this->u, [](State s) { return new EO(s, real(0.3), aniso(3, 1.8, 0.9)); },
                chi, psi, "even-odd Wilson");
    expectForce(c, this->u, [](State s) { return new UN(s, real(0.3), aniso(1, 1.8, 0.9)); },
                chi, psi, "Wilson");
    expectForce(c, this->u, [](State s) { return new PEO(s, real(0.2), real(0.5)); }, chi, psi,
                "even-odd parity-Wilson");
    expectForce(c, this->u, [](State s) { return new PUN(s, real(0.2), real(0.5)); }, chi, psi,
                "parity-Wilson");
  }
}

TYPED_TEST(Operators, ParityWilsonWithoutHIsWilson) {
  const State s = antiperiodicState(this->u);
  typename TestFixture::EO eo(s, real(0.2));
  typename TestFixture::UN un(s, real(0.2));
  typename TestFixture::PEO peo(s, real(0.2), real(0.0));
  typename TestFixture::PUN pun(s, real(0.2), real(0.0));
  for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
    LatticeFermion x, y;
    eo(x, this->b, sign);
    peo(y, this->b, sign);
    EXPECT_LE(maxDiff(x, y, rb[1]), 1e-13);
    un(x, this->b, sign);
    pun(y, this->b, sign);
    EXPECT_LE(maxDiff(x, y), 1e-13);
    Gauge F, G;
    eo.deriv(F, this->a, this->b, sign);
    peo.deriv(G, this->a, this->b, sign);
    EXPECT_LE(statestest::maxDiff(F, G), 1e-13);
  }
}

}  // namespace
