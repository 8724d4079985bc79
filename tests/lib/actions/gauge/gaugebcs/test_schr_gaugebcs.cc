// The six Schroedinger-functional gauge boundary-condition kinds, each
// checked site by site against boundary values worked out here, and each
// made through the reader; on 8^4 and on 1 and 4 processes.
#include <gtest/gtest.h>

#include "gaugebc_test_util.h"

namespace {

using namespace gaugebctest;

// The non-perturbative field with the default parameters on 8^4: phases
// lower[c] / 8 at t = 0 and upper[c] / 8 at t = 7, unit time links.
TEST_F(GaugeBCs, NonPertBoundaryField) {
  const Veltra::SchrNonPertGaugeBC bc{SchrGaugeBCParams()};
  const LinkFields& fld = bc.SFBndFld();
  const M3 at0 = diagPhases(-pi / 48, 0, pi / 48);
  const M3 at7 = diagPhases(-5 * pi / 48, pi / 24, pi / 16);
  EXPECT_EQ(bc.getDir(), 3);
  EXPECT_EQ(bc.getMaxExtent(), 1);
  for (int mu = 0; mu < 4; ++mu) {
    EXPECT_TRUE(everySite([&](int i) {
      const int t = coords(i)[3];
      if (bc.lSFmask()[mu].elem(i).elem().elem().elem() != fixedSlice(mu, 3, 1, t, 8)) return false;
      if (mu == 3) return matrixIs(fld[3], i, unitM());
      if (t == 0) return matrixIs(fld[mu], i, at0);
      if (t == 7) return matrixIs(fld[mu], i, at7);
      return true;
    })) << mu;
    // Both triples sum to zero: the boundary links are SU(3).
    EXPECT_LE(gaugetest::maxOverSites(
                  [&](int i) { return double(gaugetest::su3Deviation(at(fld[mu], i))); }),
              1e-14);
  }
  EXPECT_TRUE(bc.nontrivialP());
}

// Phases: the coupling kind's values, SchrPhiMult 0 giving the trivial
// field, SchrPhiMult 2 doubling every phase.
TEST_F(GaugeBCs, PhaseMultiplier) {
  const Veltra::SchrCouplingGaugeBC coupling{schrParams(1.0, 3, 1)};
  const Veltra::SchrNonPertGaugeBC doubled{schrParams(2.0, 3, 1)};
  const M3 c0 = diagPhases(-pi / 24, 0, pi / 24), c7 = diagPhases(-pi / 8, pi / 24, pi / 12);
  const M3 n0 = diagPhases(-pi / 24, 0, pi / 24), n7 = diagPhases(-5 * pi / 24, pi / 12, pi / 8);
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(everySite([&](int i) {
      const int t = coords(i)[3];
      if (t == 0)
        return matrixIs(coupling.SFBndFld()[k], i, c0) && matrixIs(doubled.SFBndFld()[k], i, n0);
      if (t == 7)
        return matrixIs(coupling.SFBndFld()[k], i, c7) && matrixIs(doubled.SFBndFld()[k], i, n7);
      return true;
    })) << k;

  const Veltra::SchrTrivialGaugeBC trivial{schrParams(1.0, 3, 1)};
  const Veltra::SchrNonPertGaugeBC nonpert0{schrParams(0.0, 3, 1)};
  const Veltra::SchrCouplingGaugeBC coupling0{schrParams(0.0, 3, 1)};
  EXPECT_EQ(maxDiff(nonpert0.SFBndFld(), trivial.SFBndFld()), 0.0);
  EXPECT_EQ(maxDiff(coupling0.SFBndFld(), trivial.SFBndFld()), 0.0);
  EXPECT_EQ(maxDiff(trivial.SFBndFld(), unitGauge()), 0.0);
  for (int mu = 0; mu < 4; ++mu)
    EXPECT_TRUE(sameBits(trivial.lSFmask()[mu], nonpert0.lSFmask()[mu]));
}

TEST_F(GaugeBCs, ZeroKindSetsFixedLinksToZero) {
  const Veltra::SchrSFZeroGaugeBC bc{schrParams(1.0, 3, 1)};
  Gauge v = u;
  bc.modify(v);
  Gauge z = u;
  bc.zero(z);
  EXPECT_TRUE(sameBits(v, z));
  EXPECT_EQ(maxDiff(bc.SFBndFld(), unitGauge()), 0.0);
  for (int mu = 0; mu < 4; ++mu)
    EXPECT_TRUE(everySite([&](int i) {
      return bc.lSFmask()[mu].elem(i).elem().elem().elem() ? matrixIs(v[mu], i, zeroM(), 0)
                                                           : matrixIs(v[mu], i, at(u[mu], i), 0);
    }));
}

// The chromomagnetic field: direction 0 fixed to exp(i phi lambda_3) with
// phi = 2 pi x_k / 8 (k = 2 for decay_dir 3, else 3), the others to 1.
TEST_F(GaugeBCs, ChromoMagneticField) {
  for (int j : {3, 0}) {
    const Veltra::SchrChromoMagGaugeBC bc{schrParams(1.0, j, 1)};
    const int k = j == 3 ? 2 : 3;
    for (int mu = 0; mu < 4; ++mu) {
      EXPECT_TRUE(everySite([&](int i) {
        const Coords x = coords(i);
        if (bc.lSFmask()[mu].elem(i).elem().elem().elem() != fixedSlice(mu, j, 1, x[j], 8))
          return false;
        if (mu != 0) return matrixIs(bc.SFBndFld()[mu], i, unitM());
        const long double phi = 2 * pi * x[k] / 8;
        return matrixIs(bc.SFBndFld()[0], i, diagPhases(phi, -phi, 0), 1e-15L);
      })) << "decay_dir "
          << j << " direction " << mu;
    }
    EXPECT_TRUE(bc.nontrivialP());
  }
}

// Dirichlet: every link starting on an outer face, and the direction-mu
// links on x_mu = 6, fixed to zero: 8^4 - 6^4 face sites plus 6^3.
TEST_F(GaugeBCs, DirichletFixesTheFacesToZero) {
  const Veltra::SchrDirichletGaugeBC bc{schrParams(1.0, 3, 1)};
  for (int mu = 0; mu < 4; ++mu) {
    EXPECT_EQ(countTrue(bc.lSFmask()[mu]), 4096L - 1296L + 216L) << mu;
    EXPECT_TRUE(everySite([&](int i) {
      const Coords x = coords(i);
      bool face = x[mu] == 6;
      for (int nu = 0; nu < 4; ++nu) face = face || x[nu] == 0 || x[nu] == 7;
      return bc.lSFmask()[mu].elem(i).elem().elem().elem() == face &&
             matrixIs(bc.SFBndFld()[mu], i, zeroM(), 0);
    })) << mu;
  }
}

// Each key made through the reader equals the kind built directly from the
// same parameters, and reports nontrivialP.
TEST_F(GaugeBCs, ReaderMakesEachSchroedingerKind) {
  const SchrGaugeBCParams p = schrParams(0.75, 3, 2);
  const Veltra::SchrTrivialGaugeBC trivial(p);
  const Veltra::SchrNonPertGaugeBC nonpert(p);
  const Veltra::SchrCouplingGaugeBC coupling(p);
  const Veltra::SchrChromoMagGaugeBC chromomag(p);
  const Veltra::SchrDirichletGaugeBC dirichlet(p);
  const Veltra::SchrSFZeroGaugeBC zero(p);
  const std::vector<std::pair<std::string, const Veltra::SchrGaugeBC*>> kinds = {
      {"SCHROEDINGER_TRIVIAL_GAUGEBC", &trivial},
      {"SCHROEDINGER_NONPERT_GAUGEBC", &nonpert},
      {"SCHROEDINGER_COUPLING_GAUGEBC", &coupling},
      {"SCHROEDINGER_CHROMOMAG_GAUGEBC", &chromomag},
      {"SCHROEDINGER_DIRICHLET_GAUGEBC", &dirichlet},
      {"SCHROEDINGER_ZERO_GAUGEBC", &zero}};
  for (const auto& k : kinds) {
    const BC bc = fromXML(schrGroup(k.first, 0.75, 3, 2));
    EXPECT_TRUE(bc->nontrivialP()) << k.first;
    Gauge a = u, b = u;
    bc->modify(a);
    k.second->modify(b);
    EXPECT_TRUE(sameBits(a, b)) << k.first;
    EXPECT_EQ(dynamic_cast<const Veltra::SchrGaugeBC&>(*bc).getDir(), 3) << k.first;
  }
}

}  // namespace
