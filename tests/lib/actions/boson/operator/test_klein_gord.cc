// The Klein-Gordon operator on a 4^3 x 8 lattice, on 1 and 4 processes:
// the whole-lattice form with two shifts per direction gives the same bits,
// for every field type and for a direction left out or none; the operator
// is hermitian and gauge covariant, annihilates a constant field on unit
// links, leaves out the direction j_decay, and is linear in its mass term.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "actions/boson/operator/klein_gord.h"
#include "gauge_test_util.h"

using namespace gaugetest;
using ZAM::LatticeColorMatrix;
using ZAM::LatticeColorVector;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

namespace {

typedef ZAM::multi1d<LatticeColorMatrix> Gauge;

// The operator written the plain way, one whole-lattice statement per
// direction.
template <class F>
F reference(const Gauge& u, const F& psi, double m2, int j_decay) {
  const ZAM::Real c = (j_decay > 3 ? 8.0 : 6.0) + m2;
  F chi = c * psi;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    if (mu == j_decay) continue;
    chi = chi - (u[mu] * ZAM::shift(psi, ZAM::FORWARD, mu) +
                 ZAM::shift(adj(u[mu]) * psi, ZAM::BACKWARD, mu));
  }
  return chi;
}

template <class F>
F kg(const Gauge& u, const F& psi, double m2, int j_decay) {
  F chi;
  Veltra::klein_gord(u, psi, chi, ZAM::Real(m2), j_decay);
  return chi;
}

Gauge unitGauge() {
  Gauge one(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) one[mu] = 1.0;
  return one;
}

class KleinGordon : public ::testing::Test {
 protected:
  void SetUp() override { ensureLayout(4, 4, 4, 8); }
};

template <class F>
void expectReference(const Gauge& u, unsigned seed) {
  const F psi = randomField<F>(seed);
  for (int j_decay : {3, 4, 0, 9}) {
    for (double m2 : {0.0, 0.37}) {
      EXPECT_TRUE(sameBitsField(kg(u, psi, m2, j_decay), reference(u, psi, m2, j_decay)))
          << "j_decay " << j_decay << " m2 " << m2;
    }
  }
}

TEST_F(KleinGordon, SameBitsAsTheWholeLatticeFormForEveryFieldType) {
  const Gauge u = gaugeFrom(5, randomSU3);
  expectReference<LatticeFermion>(u, 1);
  expectReference<LatticeColorVector>(u, 2);
  expectReference<LatticePropagator>(u, 3);
}

TEST_F(KleinGordon, ChiMayBePsi) {
  const Gauge u = gaugeFrom(6, randomSU3);
  LatticeFermion psi = randomField<LatticeFermion>(4);
  const LatticeFermion want = kg(u, psi, 0.2, 3);
  Veltra::klein_gord(u, psi, psi, ZAM::Real(0.2), 3);
  EXPECT_TRUE(sameBitsField(psi, want));
}

template <class F>
void expectHermitian(const Gauge& u, unsigned seed) {
  const F phi = randomField<F>(seed), psi = randomField<F>(seed + 1);
  for (int j_decay : {3, 4}) {
    const std::complex<double> a = globalInner(phi, kg(u, psi, 0.3, j_decay));
    const std::complex<double> b = globalInner(kg(u, phi, 0.3, j_decay), psi);
    EXPECT_LE(std::abs(a - b), 1e-12 * std::abs(a)) << j_decay;
  }
}

TEST_F(KleinGordon, IsHermitian) {
  const Gauge u = gaugeFrom(7, randomSU3);
  expectHermitian<LatticeFermion>(u, 10);
  expectHermitian<LatticeColorVector>(u, 12);
  expectHermitian<LatticePropagator>(u, 14);
}

// K[u^g](g psi) = g K[u](psi).
TEST_F(KleinGordon, IsGaugeCovariant) {
  const Gauge u = gaugeFrom(8, randomSU3);
  const LatticeColorMatrix g = randomGaugeTransformation(9);
  const Gauge ug = gaugeTransformed(u, g);
  const LatticeFermion psi = randomField<LatticeFermion>(20);
  const LatticePropagator prop = randomField<LatticePropagator>(21);
  for (int j_decay : {3, 4}) {
    EXPECT_LE(relDiff(kg(ug, gaugeTransformed(psi, g), 0.5, j_decay),
                      gaugeTransformed(kg(u, psi, 0.5, j_decay), g)),
              1e-13);
    EXPECT_LE(relDiff(kg(ug, gaugeTransformed(prop, g), 0.5, j_decay),
                      gaugeTransformed(kg(u, prop, 0.5, j_decay), g)),
              1e-13);
  }
}

TEST_F(KleinGordon, AConstantFieldOnUnitLinksGivesZero) {
  const Gauge one = unitGauge();
  LatticeFermion c;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    double* w = wordsAt(c, i);
    for (int k = 0; k < wordsOf<LatticeFermion::Subtype_t>(); ++k) w[k] = std::cos(0.3 + k);
  }
  for (int j_decay = 0; j_decay <= 4; ++j_decay)
    EXPECT_LE(maxWord(kg(one, c, 0.0, j_decay)), 1e-14) << j_decay;
}

// With unit links a field that varies only along j_decay gives m2 psi; and
// for any field the mass term enters linearly.
TEST_F(KleinGordon, LeavesOutTheDecayDirectionAndIsLinearInTheMass) {
  const Gauge one = unitGauge();
  for (int j_decay = 0; j_decay < ZAM::Nd; ++j_decay) {
    LatticeColorVector t;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      double* w = wordsAt(t, i);
      for (int k = 0; k < wordsOf<LatticeColorVector::Subtype_t>(); ++k)
        w[k] = std::sin(1.0 + k + 0.7 * coordsOf(i)[static_cast<size_t>(j_decay)]);
    }
    const ZAM::Real m2 = 0.25;
    const LatticeColorVector want = m2 * t;
    EXPECT_LE(maxDiff(kg(one, t, 0.25, j_decay), want), 1e-14) << j_decay;
  }
  const Gauge u = gaugeFrom(11, randomSU3);
  const LatticePropagator psi = randomField<LatticePropagator>(31);
  const ZAM::Real m2 = 0.75;
  const LatticePropagator diff = kg(u, psi, 0.75, 3) - kg(u, psi, 0.0, 3);
  const LatticePropagator want = m2 * psi;
  EXPECT_LE(maxDiff(diff, want), 1e-13);
}

}  // namespace
