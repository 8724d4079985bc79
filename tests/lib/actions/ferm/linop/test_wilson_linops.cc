// The Wilson-type operators on a 4^3 x 8 lattice, on 1, 2 and 4 processes,
// over the kernel-backed hopping term (the program's operators) and over
// the reference one (the typed tests):
//  - even-odd Wilson: the fused Schur complement equals the generic one
//    built from its blocks and leaves the even sites alone; unprecLinOp
//    equals the unpreconditioned operator; the diagonal factors with and
//    without anisotropy; adjoints; forces against finite differences of
//    chi^dag M psi and the block forces; flop counts;
//  - the free field: on unit links, antiperiodic in time, the operators act
//    on plane waves with the eigenvalues of the free Wilson operator
//    m + sum (1 - cos p) +/- i |sin p| (and +/- i sqrt(H^2 + |sin p|^2)
//    with the parity-breaking term), worked out here;
//  - parity-Wilson: H = 0 is Wilson, the inverse diagonal block, Mass = -4
//    with H != 0, adjoints, a constant field on unit links, forces;
//  - Hamber-Wu: a constant field on unit links, the adjoint, the reach of a
//    point source.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "actions/ferm/linop/eoprec_parwilson_linop_w.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/unprec_hamberwu_linop_w.h"
#include "actions/ferm/linop/unprec_parwilson_linop_w.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "reference_dslash_test_util.h"

using namespace linoptest;
using Veltra::AnisoParam_t;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;
using ZAM::rb;

namespace {


template <class D>
class Operators : public ::testing::Test, public Lattice {
 protected:
  typedef Veltra::EvenOddPrecWilsonLinOpT<D> EO;
  typedef Veltra::UnprecWilsonLinOpT<D> UN;
  typedef Veltra::EvenOddPrecParWilsonLinOpT<D> PEO;
  typedef Veltra::UnprecParWilsonLinOpT<D> PUN;
  typedef Veltra::UnprecHamberWuLinOpT<D> HW;

  Gauge u = statestest::randomGauge(501);
  LatticeFermion a = randomFermion(11), b = randomFermion(12);
};
typedef ::testing::Types<ReferenceWilsonDslash, Veltra::VEKWilsonDslash> Kinds;
TYPED_TEST_SUITE(Operators, Kinds);

// ---- Even-odd and unpreconditioned Wilson ---------------------------------------------
TYPED_TEST(Operators, FusedSchurComplementEqualsTheGenericOne) {
  typedef Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                            Veltra::LinkFields>
      Generic;
  typename TestFixture::EO M(antiperiodicState(this->u), real(0.1), aniso(3, 2.0, 0.9));
  for (Veltra::PlusMinus s : {PLUS, MINUS}) {
    LatticeFermion fused = randomFermion(13), generic = randomFermion(14);
    const LatticeFermion before = fused, beforeGeneric = generic;
    M(fused, this->b, s);
    M.Generic::operator()(generic, this->b, s);
    EXPECT_LE(maxDiff(fused, generic, rb[1]), 1e-13);
    EXPECT_GT(maxAbs(fused, rb[1]), 1.0);
    // Neither writes the even sites (the blocks write only their targets).
    EXPECT_TRUE(sameSites(fused, before, rb[0]));
    EXPECT_TRUE(sameSites(generic, beforeGeneric, rb[0]));
  }
}

// unprecLinOp is the unpreconditioned operator for the same state, mass
// and anisotropy, on all sites, with each kind of BC.
TYPED_TEST(Operators, UnprecLinOpIsTheUnpreconditionedOperator) {
  const std::vector<AnisoParam_t> records = {AnisoParam_t(), aniso(3, 2.0, 1.0),
                                             aniso(2, 1.3, 0.8)};
  const std::vector<Creator> creators = {antiperiodicCreator(), schroedingerCreator()};
  for (const Creator& c : creators)
    for (const AnisoParam_t& r : records) {
      const State s((*c)(this->u));
      typename TestFixture::EO eo(s, real(-0.3), r);
      typename TestFixture::UN un(s, real(-0.3), r);
      for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
        LatticeFermion x, y;
        eo.unprecLinOp(x, this->b, sign);
        un(y, this->b, sign);
        EXPECT_LE(maxDiff(x, y), 1e-13);
        EXPECT_GT(maxAbs(y), 1.0);
      }
    }
}

// fact = 1 + 3 ff + Mass, seen through the diagonal blocks.
TYPED_TEST(Operators, DiagonalFactors) {
  struct Case {
    AnisoParam_t r;
    double mass, fact;
  };
  const std::vector<Case> cases = {{AnisoParam_t(), 0.25, 4.25},
                                   {aniso(3, 2.0, 1.0), 0.25, 2.75},
                                   {aniso(3, 2.0, 0.5), -0.5, 1.25}};
  for (const Case& k : cases) {
    typename TestFixture::EO M(periodicState(this->u), real(k.mass), k.r);
    LatticeFermion x = randomFermion(15), y = x, z = x;
    const LatticeFermion before = x;
    M.evenEvenLinOp(x, this->b, PLUS);
    M.evenEvenInvLinOp(y, this->b, MINUS);
    M.oddOddLinOp(z, this->b, PLUS);
    const LatticeFermion fb = ZAM::Real(k.fact) * this->b, ib = ZAM::Real(1 / k.fact) * this->b;
    EXPECT_LE(maxDiff(x, fb, rb[0]), 1e-15);
    EXPECT_LE(maxDiff(y, ib, rb[0]), 1e-15);
    EXPECT_LE(maxDiff(z, fb, rb[1]), 1e-15);
    EXPECT_TRUE(sameSites(x, before, rb[1]));
    EXPECT_TRUE(sameSites(y, before, rb[1]));
    EXPECT_TRUE(sameSites(z, before, rb[0]));
  }
  // Mass 0 without anisotropy: fact 4. On unit links a field constant in
  // space-time has D c = 8 c, so M c = (4 - 4) c.
  typename TestFixture::UN M(periodicState(statestest::unitGauge()), real(0.0));
  LatticeFermion k, chi;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int w = 0; w < 24; ++w) words(k, i)[w] = 0.1 * w - 1;
  M(chi, k, PLUS);
  EXPECT_LE(maxAbs(chi), 1e-14);
}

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

// ---- Free field -----------------------------------------------------------------------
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

// ---- Forces ---------------------------------------------------------------------------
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

// The block forces: zero diagonal blocks, -1/2 the hopping force per
// checkerboard; their sum is the unpreconditioned operator's force; the
// Schur-complement force vanishes for a zero vector.
TYPED_TEST(Operators, BlockForces) {
  const State s = antiperiodicState(this->u);
  const AnisoParam_t r = aniso(3, 1.4, 1.0);
  typename TestFixture::EO eo(s, real(0.05), r);
  typename TestFixture::UN un(s, real(0.05), r);
  TypeParam D;
  D.create(s, r);
  for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
    Gauge ee, oo, eoF, oeF, h0, h1, whole, full;
    eo.derivEvenEvenLinOp(ee, this->a, this->b, sign);
    eo.derivOddOddLinOp(oo, this->a, this->b, sign);
    eo.derivEvenOddLinOp(eoF, this->a, this->b, sign);
    eo.derivOddEvenLinOp(oeF, this->a, this->b, sign);
    D.deriv(h0, this->a, this->b, sign, 0);
    D.deriv(h1, this->a, this->b, sign, 1);
    eo.derivUnprecLinOp(whole, this->a, this->b, sign);
    un.deriv(full, this->a, this->b, sign);
    ASSERT_EQ(ee.size(), ZAM::Nd);
    ASSERT_EQ(oo.size(), ZAM::Nd);
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      const ZAM::LatticeColorMatrix z = ZAM::zero;
      EXPECT_TRUE(statestest::sameBits(ee[mu], z));
      EXPECT_TRUE(statestest::sameBits(oo[mu], z));
      const ZAM::LatticeColorMatrix e0 = ZAM::Real(-0.5) * h0[mu], e1 = ZAM::Real(-0.5) * h1[mu];
      EXPECT_TRUE(statestest::sameBits(eoF[mu], e0));
      EXPECT_TRUE(statestest::sameBits(oeF[mu], e1));
    }
    EXPECT_LE(statestest::maxDiff(whole, full), 1e-14);
    Gauge zeros(ZAM::Nd);
    for (int mu = 0; mu < ZAM::Nd; ++mu) zeros[mu] = ZAM::zero;
    EXPECT_GT(statestest::maxDiff(full, zeros), 0.1);
  }
  const LatticeFermion zero = ZAM::zero;
  for (int which = 0; which < 2; ++which) {
    Gauge F;
    eo.deriv(F, which ? zero : this->a, which ? this->b : zero, PLUS);
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      const ZAM::LatticeColorMatrix z = ZAM::zero;
      EXPECT_LE(statestest::maxDiff(F[mu], z), 0.0);
    }
  }
}

// ---- Parity-Wilson --------------------------------------------------------------------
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

// The inverse diagonal block inverts the diagonal block, also at Mass = -4
// where only the H term is left; the fused Schur complement equals the
// generic one; the even sites are not written.
TYPED_TEST(Operators, ParityWilsonBlocks) {
  typedef Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                            Veltra::LinkFields>
      Generic;
  const State s = antiperiodicState(this->u);
  for (double mass : {0.3, -4.0}) {
    typename TestFixture::PEO M(s, real(mass), real(0.7));
    for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
      LatticeFermion x, y = randomFermion(21);
      const LatticeFermion before = y;
      M.evenEvenInvLinOp(x, this->b, sign);
      M.evenEvenLinOp(y, x, sign);
      EXPECT_LE(maxDiff(y, this->b, rb[0]), 1e-14) << "Mass " << mass;
      EXPECT_TRUE(sameSites(y, before, rb[1]));
      LatticeFermion fused = randomFermion(22), generic;
      const LatticeFermion fb = fused;
      M(fused, this->b, sign);
      M.Generic::operator()(generic, this->b, sign);
      EXPECT_LE(maxDiff(fused, generic, rb[1]), 1e-13);
      EXPECT_TRUE(sameSites(fused, fb, rb[0]));
    }
  }
}

// On unit links with a periodic BC a constant field c goes to
// Mass c + i H gamma5 c (the hopping term gives 8 c).
TYPED_TEST(Operators, ParityWilsonOnAConstantField) {
  const double mass = 0.35, H = -0.8;
  typename TestFixture::PUN M(periodicState(statestest::unitGauge()), real(mass), real(H));
  LatticeFermion c, chi, expect;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int k = 0; k < 12; ++k) {
      const Cd v(0.2 * k - 1, 0.5 - 0.1 * k);
      const int spin = k / 3;
      const Cd e = mass * v + Cd(0, H) * (spin < 2 ? 1.0 : -1.0) * v;
      words(c, i)[2 * k] = v.real();
      words(c, i)[2 * k + 1] = v.imag();
      words(expect, i)[2 * k] = e.real();
      words(expect, i)[2 * k + 1] = e.imag();
    }
  M(chi, c, PLUS);
  EXPECT_LE(maxDiff(chi, expect), 1e-14);
}

// ---- Hamber-Wu ------------------------------------------------------------------------
// On unit links with u0 = 1 and a periodic BC a constant field goes to
// Mass c: (4 + Mass) c - (2/3) 8 c + (1/6) 8 c, the gamma parts cancelling.
TYPED_TEST(Operators, HamberWuOnAConstantField) {
  typename TestFixture::HW M(periodicState(statestest::unitGauge()), real(0.45), real(1.0));
  LatticeFermion c, chi;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int w = 0; w < 24; ++w) words(c, i)[w] = 0.3 * w - 2;
  for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
    M(chi, c, sign);
    const LatticeFermion expect = ZAM::Real(0.45) * c;
    EXPECT_LE(maxDiff(chi, expect), 1e-13);
  }
}

// A field on one site x reaches x, its eight neighbours and the sites two
// steps away along each axis (on 4 sites, x + 2 mu and x - 2 mu coincide),
// and nothing else.
TYPED_TEST(Operators, HamberWuReach) {
  typename TestFixture::HW M(periodicState(this->u), real(0.1), real(0.9));
  const int x0[4] = {1, 2, 3, 5};
  LatticeFermion point = ZAM::zero, chi;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const statestest::Coords x = statestest::coords(i);
    if (x[0] == x0[0] && x[1] == x0[1] && x[2] == x0[2] && x[3] == x0[3])
      for (int w = 0; w < 24; ++w) words(point, i)[w] = 1.0 + 0.1 * w;
  }
  for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
    M(chi, point, sign);
    // Distance of each site from x0 along the axes: 0, 1 or 2 steps along a
    // single axis, or -1.
    EXPECT_TRUE(statestest::everySite([&](int i) {
      const statestest::Coords x = statestest::coords(i);
      int axes = 0, steps = 0;
      for (int mu = 0; mu < 4; ++mu) {
        const int L = statestest::extent(mu);
        const int d = ((x[mu] - x0[mu]) % L + L) % L;
        const int dist = std::min(d, L - d);
        if (dist != 0) {
          ++axes;
          steps = dist;
        }
      }
      double m = 0;
      for (int w = 0; w < 24; ++w) m = std::max(m, std::fabs(words(chi, i)[w]));
      const bool reached = axes == 0 || (axes == 1 && steps <= 2);
      return reached ? m > 1e-3 : m == 0;
    }));
  }
}

}  // namespace
