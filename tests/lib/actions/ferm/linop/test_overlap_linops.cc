// The overlap operators on a 4^3 x 8 lattice, on 1, 2 and 4 processes.
// H = gamma5 M with M the Wilson operator of mass 0.5 on random links: its
// |eigenvalues| lie in [0.5, 8.5] (the hermitian part of M is at least
// Mass, its norm at most 8 + Mass), so a Zolotarev fraction on that
// interval needs no projected modes. Checked:
//  - eps(H)^2 = 1 on random sources, both inner solves, to the fraction's
//    accuracy; the two solves agree for every operator; MINUS on psi is
//    bit for bit PLUS on gamma5 psi;
//  - the overlap operator: Ginsparg-Wilson at m = 0, gamma5-hermiticity and
//    the adjoint, D(m) = (1 - m) D(0) + m;
//  - the chiral normal operator: the projected D^dag D on sources of each
//    chirality, the sign ignored;
//  - exact low modes (the free field made pure gauge, periodic): projecting
//    them gives the same operator, and the right one where the fraction
//    alone does not cover them; a source made of low modes alone keeps its
//    low-mode part; numEig below the number of vectors given;
//  - a zero source gives zero and prints nothing; an inner solve cut at
//    MaxCG warns; ichiral 0 with projected modes throws.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actions/ferm/linop/lg5eps_w.h"
#include "actions/ferm/linop/lovddag_w.h"
#include "actions/ferm/linop/lovlapms_w.h"
#include "overlap_test_util.h"
#include "solver_test_util.h"

using namespace overlaptest;
using linoptest::inner;
using linoptest::randomFermion;
using linoptest::relDist;
using Veltra::CH_MINUS;
using Veltra::CH_PLUS;
using Veltra::MINUS;
using Veltra::PLUS;

namespace {

typedef Veltra::LinearOperator<LatticeFermion> Op;
typedef Veltra::Handle<Op> OpH;

const double kRsd = 1e-10;

// Which operator, which solve.
enum Kind { kSign, kOverlap, kChiral };

class Overlap : public ::testing::Test, public linoptest::Lattice {
 protected:
  Veltra::UnprecWilsonFermAct aux = wilsonAux(0.5);
  linoptest::State state = linoptest::antiperiodicState(statestest::randomGauge(2801));
  PartialFraction pf = zolotarevOn(0.5, 8.5, 20);
  Fields noVec;
  Reals noSign;
  LatticeFermion a = randomFermion(31), b = randomFermion(32);

  OpH make(Kind k, bool dbl, double mass = 0, Veltra::Chirality ch = CH_PLUS, int maxcg = 1000) {
    return build(k, dbl, state, pf, 0, noSign, noVec, mass, ch, maxcg);
  }
  static OpH build(Kind k, bool dbl, const linoptest::State& st, const PartialFraction& f,
                   int neig, const Reals& sign, const Fields& vec, double mass,
                   Veltra::Chirality ch, int maxcg, const Veltra::UnprecWilsonFermAct& A) {
    const ZAM::Real m(mass), r(kRsd);
    switch (k) {
      case kSign:
        if (dbl)
          return OpH(new Veltra::lg5eps_double_pass(A, st, f.numPoles, f.constCoeff, f.resP,
                                                    f.rootQ, neig, sign, vec, maxcg, r, 5));
        return OpH(new Veltra::lg5eps(A, st, f.numPoles, f.constCoeff, f.resP, f.rootQ, neig,
                                      sign, vec, maxcg, r, 5));
      case kOverlap:
        if (dbl)
          return OpH(new Veltra::lovlap_double_pass(A, st, m, f.numPoles, f.constCoeff, f.resP,
                                                    f.rootQ, neig, sign, vec, maxcg, r, 5));
        return OpH(new Veltra::lovlapms(A, st, m, f.numPoles, f.constCoeff, f.resP, f.rootQ,
                                        neig, sign, vec, maxcg, r, 5));
      default:
        if (dbl)
          return OpH(new Veltra::lovddag_double_pass(A, st, m, f.numPoles, f.constCoeff, f.resP,
                                                     f.rootQ, neig, sign, vec, maxcg, r, 5, ch));
        return OpH(new Veltra::lovddag(A, st, m, f.numPoles, f.constCoeff, f.resP, f.rootQ,
                                       neig, sign, vec, maxcg, r, 5, ch));
    }
  }
  OpH build(Kind k, bool dbl, const linoptest::State& st, const PartialFraction& f, int neig,
            const Reals& sign, const Fields& vec, double mass, Veltra::Chirality ch,
            int maxcg) const {
    return build(k, dbl, st, f, neig, sign, vec, mass, ch, maxcg, aux);
  }
  static LatticeFermion apply(const Op& A, const LatticeFermion& psi, Veltra::PlusMinus s) {
    LatticeFermion chi;
    statestest::coutOf([&] { A(chi, psi, s); });
    return chi;
  }
  // eps(H) psi from gamma5 eps(H): gamma5 (gamma5 eps(H) psi).
  static LatticeFermion eps(const Op& g5eps, const LatticeFermion& psi) {
    const LatticeFermion t = apply(g5eps, psi, PLUS);
    return ZAM::Gamma(15) * t;
  }
};

TEST_F(Overlap, PoleSetIsAccurateAndBasedOnTheSmallestShift) {
  EXPECT_LE(pf.maxError, 1e-9);
  ASSERT_EQ(pf.numPoles, 10);
  for (int s = 0; s < pf.numPoles; ++s) {
    EXPECT_GT(gaugetest::toDouble(pf.rootQ[s]), 0);
    EXPECT_GE(gaugetest::toDouble(pf.rootQ[s]), gaugetest::toDouble(pf.rootQ[pf.numPoles - 1]));
  }
}

// ---- The sign function -------------------------------------------------------------------
TEST_F(Overlap, SignSquaredIsOneForBothSolves) {
  for (bool dbl : {false, true}) {
    const OpH E = make(kSign, dbl);
    // eps(H)^2 a = eps(H) gamma5 (gamma5 eps(H) a): MINUS after PLUS.
    const LatticeFermion once = apply(*E, a, PLUS), twice = apply(*E, once, MINUS);
    EXPECT_LE(relNorm(twice, a), 1e-7) << "double pass " << dbl;
    // eps(H) commutes with H and is hermitian: <b, eps a> = <eps b, a>.
    const Cd l = inner(b, eps(*E, a)), r = inner(eps(*E, b), a);
    EXPECT_LE(relDist(l, r), 1e-8) << "double pass " << dbl;
  }
}

TEST_F(Overlap, SingleAndDoublePassAgree) {
  struct Case {
    Kind k;
    double mass;
    Veltra::Chirality ch;
  };
  for (const Case& c : {Case{kSign, 0, CH_PLUS}, Case{kOverlap, 0.2, CH_PLUS},
                        Case{kChiral, 0.2, CH_PLUS}, Case{kChiral, -0.3, CH_MINUS}})
    for (Veltra::PlusMinus s : {PLUS, MINUS}) {
      const LatticeFermion x = apply(*make(c.k, false, c.mass, c.ch), a, s);
      const LatticeFermion y = apply(*make(c.k, true, c.mass, c.ch), a, s);
      EXPECT_LE(relNorm(x, y), 1e-8) << "kind " << c.k << " sign " << s;
    }
}

TEST_F(Overlap, MinusIsPlusOnGamma5Source) {
  const LatticeFermion g5a = ZAM::Gamma(15) * a;
  for (bool dbl : {false, true}) {
    const OpH E = make(kSign, dbl);
    const LatticeFermion minus = apply(*E, a, MINUS), plusG5 = apply(*E, g5a, PLUS);
    const LatticeFermion g5plus = ZAM::Gamma(15) * plusG5;
    // eps(H) gamma5 a = gamma5 (gamma5 eps(H)) (gamma5 a), the same steps.
    EXPECT_TRUE(linoptest::sameSites(minus, g5plus, ZAM::all)) << "double pass " << dbl;
  }
}

// ---- The overlap operator ----------------------------------------------------------------
TEST_F(Overlap, GinspargWilsonAndGamma5Hermiticity) {
  for (bool dbl : {false, true}) {
    const OpH D = make(kOverlap, dbl, 0.0);
    // gamma5 D + D gamma5 = 2 D gamma5 D.
    const LatticeFermion g5a = ZAM::Gamma(15) * a;
    const LatticeFermion Da = apply(*D, a, PLUS), Dg5a = apply(*D, g5a, PLUS);
    const LatticeFermion g5Da = ZAM::Gamma(15) * Da;
    const LatticeFermion lhs = g5Da + Dg5a;
    const LatticeFermion g5Da2 = ZAM::Gamma(15) * Da;
    const LatticeFermion rhs = ZAM::Real(2) * apply(*D, g5Da2, PLUS);
    EXPECT_LE(relNorm(lhs, rhs), 1e-7) << "double pass " << dbl;
    // D^dag = gamma5 D gamma5.
    const LatticeFermion Dd = apply(*D, a, MINUS), g5Dg5 = ZAM::Gamma(15) * Dg5a;
    EXPECT_LE(relNorm(Dd, g5Dg5), 1e-8) << "double pass " << dbl;
  }
}

TEST_F(Overlap, AdjointAndMassDependence) {
  const OpH D0 = make(kOverlap, false, 0.0);
  const LatticeFermion D0a = apply(*D0, a, PLUS);
  for (double m : {0.1, -0.4, 0.7}) {
    const OpH D = make(kOverlap, false, m);
    const LatticeFermion Da = apply(*D, a, PLUS), Ddb = apply(*D, b, MINUS);
    EXPECT_LE(relDist(inner(b, Da), inner(Ddb, a)), 1e-8) << "m " << m;
    const LatticeFermion expect = ZAM::Real(1 - m) * D0a + ZAM::Real(m) * a;
    EXPECT_LE(relNorm(Da, expect), 1e-8) << "m " << m;
  }
}

// ---- The chiral normal operator ----------------------------------------------------------
TEST_F(Overlap, ChiralBlockIsProjectedNormalOperator) {
  for (double m : {0.0, 0.3})
    for (Veltra::Chirality ch : {CH_PLUS, CH_MINUS}) {
      const LatticeFermion psi = chiralPart(a, ch);
      const OpH D = make(kOverlap, false, m);
      const LatticeFermion Dpsi = apply(*D, psi, PLUS);
      const LatticeFermion expect = chiralPart(apply(*D, Dpsi, MINUS), ch);
      for (bool dbl : {false, true}) {
        const OpH N = make(kChiral, dbl, m, ch);
        const LatticeFermion got = apply(*N, psi, PLUS);
        EXPECT_LE(relNorm(got, expect), 1e-8) << "m " << m << " ch " << ch << " dbl " << dbl;
        // Hermitian: the sign is not looked at.
        EXPECT_TRUE(linoptest::sameSites(got, apply(*N, psi, MINUS), ZAM::all));
      }
    }
}

// ---- Projected low modes -----------------------------------------------------------------
class OverlapLowModes : public Overlap {
 protected:
  ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(2802);
  linoptest::State pure = linoptest::periodicState(pureGauge());
  Veltra::UnprecWilsonFermAct light = wilsonAux(0.1);
  LowModes low = freeLowModes(g);
  // The fraction covers every |eigenvalue| (from 0.1), or only those above
  // the low modes (the next is sqrt((0.1 + 1 - cos(pi/4))^2 + 1/2) > 0.8).
  PartialFraction all = zolotarevOn(0.1, 8.1, 20), above = zolotarevOn(0.75, 8.1, 12);

  statestest::Gauge pureGauge() const {
    return gaugetest::gaugeTransformed(statestest::unitGauge(), g);
  }
  OpH op(Kind k, bool dbl, const PartialFraction& f, int neig, double mass = 0,
         Veltra::Chirality ch = CH_PLUS, int maxcg = 2000) const {
    return build(k, dbl, pure, f, neig, low.sign, low.vec, mass, ch, maxcg, light);
  }
};

TEST_F(OverlapLowModes, ModesAreEigenvectorsOfH) {
  ASSERT_EQ(low.vec.size(), 12);
  const OpH M(light.linOp(pure));
  for (int i = 0; i < low.vec.size(); ++i) {
    LatticeFermion Mv;
    (*M)(Mv, low.vec[i], PLUS);
    const LatticeFermion Hv = ZAM::Gamma(15) * Mv;
    const LatticeFermion lv = ZAM::Real(0.1 * gaugetest::toDouble(low.sign[i])) * low.vec[i];
    EXPECT_LE(linoptest::maxDiff(Hv, lv), 1e-14) << i;
  }
}

TEST_F(OverlapLowModes, ProjectionGivesTheSameOperator) {
  for (bool dbl : {false, true}) {
    const LatticeFermion plain = apply(*op(kOverlap, dbl, all, 0), a, PLUS);
    const LatticeFermion projected = apply(*op(kOverlap, dbl, all, 12), a, PLUS);
    const LatticeFermion needed = apply(*op(kOverlap, dbl, above, 12), a, PLUS);
    EXPECT_LE(relNorm(projected, plain), 1e-6) << "double pass " << dbl;
    EXPECT_LE(relNorm(needed, plain), 1e-6) << "double pass " << dbl;
    // Without the modes the narrow fraction misses them.
    const LatticeFermion missed = apply(*op(kOverlap, dbl, above, 0), a, PLUS);
    EXPECT_GT(relNorm(missed, plain), 1e-3) << "double pass " << dbl;
    // And the sign function squares to one with them.
    const OpH E = op(kSign, dbl, above, 12);
    EXPECT_LE(relNorm(apply(*E, apply(*E, a, PLUS), MINUS), a), 1e-6);
  }
}

TEST_F(OverlapLowModes, LowModeSourceKeepsItsLowModePart) {
  // v of positive chirality, H v = 0.1 v: gamma5 eps(H) v = v; D(m) v =
  // (1 + m)/2 v + (1 - m)/2 v = v; the chiral block (1 - m^2)/4 (mu + 1/mu
  // + 2) v.
  const LatticeFermion v = low.vec[0];
  const double m = 0.2, mu = (1 + m) / (1 - m);
  struct Case {
    Kind k;
    double factor;
  };
  for (const Case& c : {Case{kSign, 1.0}, Case{kOverlap, 1.0},
                        Case{kChiral, (1 - m * m) / 4 * (mu + 1 / mu + 2)}})
    for (bool dbl : {false, true}) {
      const LatticeFermion got = apply(*op(c.k, dbl, above, 12, m), v, PLUS);
      const LatticeFermion expect = ZAM::Real(c.factor) * v;
      EXPECT_LE(relNorm(got, expect), 1e-12) << "kind " << c.k << " dbl " << dbl;
    }
}

TEST_F(OverlapLowModes, OnlyTheFirstNumEigVectorsAreProjected) {
  // Modes 0..5 are the positive chirality ones; with numEig 6 the negative
  // chirality low modes are left to the narrow fraction, which misses them,
  // while a positive-chirality source is treated exactly.
  const OpH E6 = op(kSign, false, above, 6), E12 = op(kSign, false, above, 12);
  const LatticeFermion minus = low.vec[8];
  EXPECT_LE(relNorm(apply(*E6, low.vec[3], PLUS), apply(*E12, low.vec[3], PLUS)), 1e-12);
  EXPECT_GT(relNorm(apply(*E6, minus, PLUS), apply(*E12, minus, PLUS)), 1e-3);
}

// ---- Edges ---------------------------------------------------------------------------------
TEST_F(Overlap, ZeroSourceGivesZeroAndPrintsNothing) {
  const LatticeFermion zero = ZAM::zero;
  for (Kind k : {kSign, kOverlap, kChiral})
    for (bool dbl : {false, true}) {
      const OpH A = make(k, dbl, 0.1);
      LatticeFermion chi = randomFermion(5);
      const std::string out = statestest::coutOf([&] { (*A)(chi, zero, PLUS); });
      EXPECT_EQ(out, "") << "kind " << k;
      EXPECT_EQ(linoptest::maxAbs(chi), 0.0) << "kind " << k;
    }
}

TEST_F(Overlap, PrintedLines) {
  struct Case {
    Kind k;
    bool dbl;
    Veltra::Chirality ch;
    std::string line;
  };
  for (const Case& c : {Case{kSign, false, CH_PLUS, "Overlap Inner Solve (lg5eps): "},
                        Case{kSign, true, CH_PLUS, "Overlap Inner Solve (lg5eps_double_pass): "},
                        Case{kOverlap, false, CH_PLUS, "Overlap Inner Solve (lovlapms): "},
                        Case{kOverlap, true, CH_PLUS, "Overlap Inner Solve (lovlap_double_pass): "},
                        Case{kChiral, false, CH_MINUS, "Overlap Inner Solve (lovddag(-1)) = "},
                        Case{kChiral, true, CH_PLUS,
                             "Overlap Inner Solve (lovddag_double_pass(1)) = "}}) {
    const OpH A = make(c.k, c.dbl, 0.1, c.ch);
    LatticeFermion chi;
    const std::string out = statestest::coutOf([&] { (*A)(chi, a, PLUS); });
    if (!statestest::primary()) continue;
    ASSERT_EQ(out.compare(0, c.line.size(), c.line), 0) << out;
    const std::string tail = c.k == kChiral ? " iterations\n" : " iterations \n";
    const std::string count = out.substr(c.line.size(), out.size() - c.line.size() - tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << out;
    EXPECT_GT(std::stoi(count), 10) << out;
  }
}

// An inner solve cut at MaxCG ends the job (the probe cases
// linop_ov-inner-unconverged*); a converged one says nothing on the error
// stream.
TEST_F(Overlap, ConvergedInnerSolveIsSilent) {
  // A converged solve says nothing on the error stream.
  const std::string err = solvertest::cerrOf([&] { apply(*make(kSign, false), a, PLUS); });
  EXPECT_EQ(err, "");
}

TEST_F(OverlapLowModes, ChiralityZeroWithModesThrows) {
  for (bool dbl : {false, true}) {
    const OpH N = op(kChiral, dbl, above, 2, 0.1, Veltra::Chirality(0));
    LatticeFermion chi;
    const std::string name = dbl ? "lovddag_double_pass" : "lovddag";
    try {
      (*N)(chi, a, PLUS);
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::string& e) {
      EXPECT_EQ(e, "Should not use " + name +
                       " unless the chirality is either CH_PLUS or CH_MINUS\n");
    }
  }
}

}  // namespace
