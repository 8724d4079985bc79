// The clover and SLIC operators on a 4^3 x 8 lattice, on 1, 2 and 4
// processes:
//  - even-odd clover: the fused Schur complement equals the generic one
//    from its blocks and leaves the even sites alone; unprecLinOp equals
//    the unpreconditioned operator, which is A psi - D psi / 2 with the
//    reference hopping term; A_ee^-1 A_ee = 1; adjoints; gamma_5
//    hermiticity; gauge covariance; the log determinant; flop counts;
//  - forces: the Schur-complement force, the unpreconditioned force and
//    the force of ln det A_ee against finite differences;
//  - SLIC: without smearing it is the even-odd clover operator on the thin
//    links; with smearing the hopping part follows the thin links and the
//    clover part the fat ones; every force, carried to the thin links,
//    against finite differences in the thin links.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/ferm/linop/eoprec_clover_linop_w.h"
#include "actions/ferm/linop/eoprec_slic_linop_w.h"
#include "actions/ferm/linop/unprec_clover_linop_w.h"
#include "clover_test_util.h"

using namespace linoptest;
using namespace clovertest;
using statestest::sameBits;
using Veltra::EvenOddPrecCloverLinOp;
using Veltra::EvenOddPrecSLICLinOp;
using Veltra::MINUS;
using Veltra::PLUS;
using Veltra::UnprecCloverLinOp;
using ZAM::LatticeColorMatrix;
using ZAM::LatticeFermion;
using ZAM::rb;

namespace {

typedef Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields>
    Generic;

class CloverOps : public ::testing::Test, public Lattice {
 protected:
  Gauge u = nearUnitGauge(701, 0.7);
  LatticeFermion a = randomFermion(31), b = randomFermion(32);
  Veltra::CloverFermActParams p = anisoParams(0.15, 1.2, 0.9, aniso(3, 1.4, 0.9));
};

LatticeFermion gamma5(const LatticeFermion& x) {
  LatticeFermion r = ZAM::Gamma(15) * x;
  return r;
}

// gamma_5 M(PLUS) gamma_5 = M(MINUS) on the operator's subset.
void expectGamma5Hermitian(const Veltra::LinearOperator<LatticeFermion>& M,
                           const LatticeFermion& b, const char* what) {
  LatticeFermion x, y;
  M(x, gamma5(b), PLUS);
  M(y, b, MINUS);
  EXPECT_LE(maxDiff(gamma5(x), y, M.subset()), 1e-13 * maxAbs(y)) << what;
  EXPECT_GT(maxAbs(y, M.subset()), 1.0) << what;
}

// ---- Even-odd and unpreconditioned clover ---------------------------------------------
// With each kind of BC: the fused form reaches the BC through its
// components only. The even sites stay as they were (but where the
// Schroedinger-functional BC zeroes its boundary sites on both
// checkerboards).
TEST_F(CloverOps, FusedSchurComplementEqualsTheGenericOne) {
  for (const bool masks : {false, true}) {
    const Creator c = masks ? schroedingerCreator() : antiperiodicCreator();
    const EvenOddPrecCloverLinOp M(State((*c)(u)), p);
    for (Veltra::PlusMinus s : {PLUS, MINUS}) {
      LatticeFermion fused = randomFermion(33), generic = randomFermion(34);
      const LatticeFermion before = fused;
      M(fused, b, s);
      M.Generic::operator()(generic, b, s);
      EXPECT_LE(maxDiff(fused, generic, rb[1]), 1e-13);
      EXPECT_GT(maxAbs(fused, rb[1]), 1.0);
      if (!masks) {
        EXPECT_TRUE(sameSites(fused, before, rb[0]));
      }
    }
  }
}

// unprecLinOp is the unpreconditioned operator, which is A psi - D psi / 2
// (the reference hopping term), for each kind of BC.
TEST_F(CloverOps, UnprecLinOpIsTheUnpreconditionedOperator) {
  for (const Creator& c : {antiperiodicCreator(), schroedingerCreator()}) {
    const State s((*c)(u));
    const EvenOddPrecCloverLinOp eo(s, p);
    const UnprecCloverLinOp un(s, p);
    Veltra::ZAMCloverTerm A;
    A.create(s, p);
    ReferenceWilsonDslash D;
    D.create(s, p.anisoParam);
    for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
      LatticeFermion x, y, Ab, Db;
      eo.unprecLinOp(x, b, sign);
      un(y, b, sign);
      A(Ab, b, sign);
      D(Db, b, sign);
      LatticeFermion want = Ab + ZAM::Real(-0.5) * Db;
      s->getBC().modifyF(want);
      EXPECT_LE(maxDiff(x, y), 1e-13);
      EXPECT_LE(maxDiff(y, want), 1e-13);
      EXPECT_GT(maxAbs(y), 1.0);
    }
  }
}

// A_ee^-1 after A_ee returns psi on the even sites; the blocks write only
// their target checkerboard.
TEST_F(CloverOps, BlocksAndTheInverse) {
  const EvenOddPrecCloverLinOp M(periodicState(u), p);
  LatticeFermion x = a, y = a, z = a, w = a;
  M.evenEvenLinOp(x, b, PLUS);
  M.evenEvenInvLinOp(y, x, MINUS);
  EXPECT_LE(maxDiff(y, b, rb[0]), 1e-13);
  EXPECT_TRUE(sameSites(x, a, rb[1]));
  EXPECT_TRUE(sameSites(y, a, rb[1]));
  M.oddOddLinOp(z, b, PLUS);
  M.oddEvenLinOp(w, b, PLUS);
  EXPECT_TRUE(sameSites(z, a, rb[0]));
  EXPECT_TRUE(sameSites(w, a, rb[0]));
  M.evenOddLinOp(w, b, PLUS);
  EXPECT_TRUE(sameSites(z, a, rb[0]) && !sameSites(w, a, rb[0]));
}

TEST_F(CloverOps, AdjointsAndGamma5Hermiticity) {
  const State s = antiperiodicState(u);
  const EvenOddPrecCloverLinOp eo(s, p);
  const UnprecCloverLinOp un(s, p);
  expectAdjoint(eo, a, b, "even-odd clover");
  expectAdjoint(un, a, b, "clover");
  expectGamma5Hermitian(eo, b, "even-odd clover");
  expectGamma5Hermitian(un, b, "clover");
}

// M[U^g] (g psi) = g (M[U] psi) for both operators.
TEST_F(CloverOps, GaugeCovariance) {
  const LatticeColorMatrix g = randomTransformation(79);
  const Gauge ug = transformed(u, g);
  const LatticeFermion gb = transformed(g, b);
  LatticeFermion x, y;
  UnprecCloverLinOp(antiperiodicState(u), p)(x, b, PLUS);
  UnprecCloverLinOp(antiperiodicState(ug), p)(y, gb, PLUS);
  EXPECT_LE(maxDiff(y, transformed(g, x)), 1e-13);
  EvenOddPrecCloverLinOp(antiperiodicState(u), p)(x, b, MINUS);
  EvenOddPrecCloverLinOp(antiperiodicState(ug), p)(y, gb, MINUS);
  EXPECT_LE(maxDiff(y, transformed(g, x), rb[1]), 1e-13);
}

// ln det A_ee: the sum over even sites of the site determinants, the same
// on every node and not changed by applications.
TEST_F(CloverOps, LogDeterminant) {
  const State s = periodicState(u);
  const EvenOddPrecCloverLinOp M(s, p);
  Veltra::ZAMCloverTerm A;
  A.create(s, p);
  std::vector<double> ref(1, 0.0);
  long double local = 0;
  for (int i = rb[0].start(); i <= rb[0].end(); ++i) local += logDet(siteMatrix(A.block(i)));
  ref[0] = static_cast<double>(local);
  ZAM::Internal::globalSumArray(ref.data(), 1);
  const double before = gaugetest::toDouble(M.logDetEvenEvenLinOp());
  EXPECT_LE(std::fabs(before - ref[0]), 1e-13 * std::fabs(ref[0]));
  EXPECT_EQ(gaugetest::globalMax(before), -gaugetest::globalMax(-before));
  LatticeFermion x;
  M(x, b, PLUS);
  EXPECT_EQ(gaugetest::toDouble(M.logDetEvenEvenLinOp()), before);
}

TEST_F(CloverOps, FlopCounts) {
  const State s = periodicState(u);
  const unsigned long sites = ZAM::Layout::sitesOnNode();
  EXPECT_EQ(EvenOddPrecCloverLinOp(s, p).nFlops(), sites / 2 * 3792);
  EXPECT_EQ(UnprecCloverLinOp(s, p).nFlops(), sites * 1920);
  Veltra::ZAMCloverTerm A;
  A.create(s, p);
  EXPECT_EQ(A.nFlops(), 552u);
}

// ---- Forces -------------------------------------------------------------------------------
// Finite differences along u -> u + h X u against the forces of operators
// Op(State(c(u)), p), with respect to `links`:
//  expectForce  d/dh chi^dag M psi over M's subset = pairing(F_plus(chi,
//      psi)) + conj(pairing(F_minus(psi, chi))); with real = true only the
//      real parts (Re pairing(F_plus) + Re pairing(F_minus)), the identity a
//      real-linear chain rule such as the stout smearing's keeps;
//  expectLogDetForce  d/dh ln det A_ee = 2 Re pairing(derivLogDetEvenEvenLinOp).
struct ForceCheck {
  Gauge X = statestest::matrixField(933);
  double h = 1e-3;

  Cd numeric(const std::function<Cd(const Gauge&)>& value, const Gauge& u) const {
    return derivative([&](double t) { return value(statestest::leftPerturbed(u, X, t)); }, h);
  }
  template <class Op>
  void expectForce(const Creator& c, const Gauge& u, const Veltra::CloverFermActParams& p,
                   const Gauge& links, const LatticeFermion& chi, const LatticeFermion& psi,
                   bool real) const {
    const Cd fd = numeric(
        [&](const Gauge& v) {
          const Op M(State((*c)(v)), p);
          LatticeFermion x;
          M(x, psi, PLUS);
          return inner(chi, x, M.subset());
        },
        u);
    const Op M(State((*c)(u)), p);
    Gauge Fp, Fm;
    M.deriv(Fp, chi, psi, PLUS);
    M.deriv(Fm, psi, chi, MINUS);
    const Cd plus = pairing(X, links, Fp), minus = pairing(X, links, Fm);
    if (real) {
      const double an = plus.real() + minus.real();
      EXPECT_LE(std::fabs(an - fd.real()), 1e-8 * std::fabs(fd.real())) << an << " vs " << fd;
      EXPECT_GT(std::fabs(fd.real()), 0.1);
    } else {
      const Cd an = plus + std::conj(minus);
      EXPECT_LE(relDist(an, fd), 1e-8) << an << " vs " << fd;
      EXPECT_GT(std::abs(fd), 0.1);
    }
  }
  template <class Op>
  void expectLogDetForce(const Creator& c, const Gauge& u, const Veltra::CloverFermActParams& p,
                         const Gauge& links) const {
    const double fd = numeric(
                          [&](const Gauge& v) {
                            const Op M(State((*c)(v)), p);
                            return Cd(gaugetest::toDouble(M.logDetEvenEvenLinOp()), 0);
                          },
                          u)
                          .real();
    Gauge L;
    Op(State((*c)(u)), p).derivLogDetEvenEvenLinOp(L, PLUS);
    const double an = 2 * pairing(X, links, L).real();
    EXPECT_LE(std::fabs(an - fd), 1e-8 * std::fabs(fd)) << an << " vs " << fd;
    EXPECT_GT(std::fabs(fd), 0.01);
  }
};

TEST_F(CloverOps, ForcesMatchFiniteDifferences) {
  const ForceCheck f;
  const Creator c = antiperiodicCreator();
  const State s0((*c)(u));
  const Gauge& links = s0->getLinks();
  f.expectForce<EvenOddPrecCloverLinOp>(c, u, p, links, a, b, false);
  f.expectLogDetForce<EvenOddPrecCloverLinOp>(c, u, p, links);
  f.expectForce<UnprecCloverLinOp>(c, u, p, links, a, b, false);
}

// ---- SLIC -----------------------------------------------------------------------------------
std::string slicGroup(int n_smear) {
  return "<FermState><Name>SLIC_FERM_STATE</Name><boundary>1 1 1 -1</boundary>"
         "<rho>0.11</rho><n_smear>" +
         std::to_string(n_smear) + "</n_smear><orthog_dir>-1</orthog_dir></FermState>";
}
const Gauge& thinLinks(const State& s) {
  return dynamic_cast<const Veltra::StoutFermState&>(*s).getThinLinks();
}

// Without smearing every application equals that of the even-odd clover
// operator on a simple state with the same links and BC (antiperiodic in
// time).
TEST_F(CloverOps, SLICWithoutSmearingIsClover) {
  const Creator c = creatorOf(slicGroup(0));
  const State slic((*c)(u));
  const EvenOddPrecSLICLinOp S(slic, p);
  const EvenOddPrecCloverLinOp M(antiperiodicState(u), p);
  for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
    LatticeFermion x = a, y = a;
    S(x, b, sign);
    M(y, b, sign);
    EXPECT_LE(maxDiff(x, y), 1e-14);
    EXPECT_TRUE(sameSites(x, a, rb[0]));
    S.evenEvenInvLinOp(x, b, sign);
    M.evenEvenInvLinOp(y, b, sign);
    EXPECT_LE(maxDiff(x, y), 1e-14);
    S.oddEvenLinOp(x, b, sign);
    M.oddEvenLinOp(y, b, sign);
    EXPECT_LE(maxDiff(x, y), 1e-14);
  }
  EXPECT_EQ(gaugetest::toDouble(S.logDetEvenEvenLinOp()),
            gaugetest::toDouble(M.logDetEvenEvenLinOp()));
  EXPECT_EQ(S.nFlops(), M.nFlops());
  // The forces too, once the clover operator's force (with respect to the
  // state's links, the thin links with the BC's signs) is taken to the
  // thin links by the same signs.
  Gauge F, G, L, K;
  S.deriv(F, a, b, PLUS);
  M.deriv(G, a, b, PLUS);
  slic->getBC().modify(G);
  EXPECT_LE(statestest::maxDiff(F, G), 1e-13);
  S.derivLogDetEvenEvenLinOp(L, PLUS);
  M.derivLogDetEvenEvenLinOp(K, PLUS);
  slic->getBC().modify(K);
  EXPECT_LE(statestest::maxDiff(L, K), 1e-13);
}

// With smearing the hopping blocks are those on the thin links, the clover
// blocks those on the fat links.
TEST_F(CloverOps, SLICComponentsFollowTheirLinks) {
  const State slic((*creatorOf(slicGroup(2)))(u));
  const EvenOddPrecSLICLinOp S(slic, p);
  const EvenOddPrecCloverLinOp thin(antiperiodicState(u), p);
  Veltra::CloverFermActParams pf = p;
  Veltra::ZAMCloverTerm fat;
  fat.create(slic, pf);
  LatticeFermion x = a, y = a;
  S.evenOddLinOp(x, b, PLUS);
  thin.evenOddLinOp(y, b, PLUS);
  EXPECT_LE(maxDiff(x, y), 1e-14);
  S.oddOddLinOp(x, b, PLUS);
  fat.apply(y, b, PLUS, 1);
  EXPECT_LE(maxDiff(x, y, rb[1]), 1e-14);
  thin.oddOddLinOp(y, b, PLUS);
  EXPECT_GT(maxDiff(x, y, rb[1]), 1e-3);
}

// Every SLIC force is with respect to the thin links. The stout chain rule
// is real-linear, so the checks are on real parts, for chi and for i chi.
TEST_F(CloverOps, SLICForcesMatchFiniteDifferences) {
  const ForceCheck f;
  const Creator c = creatorOf(slicGroup(2));
  const State s0((*c)(u));
  const Gauge& links = thinLinks(s0);
  f.expectForce<EvenOddPrecSLICLinOp>(c, u, p, links, a, b, true);
  f.expectForce<EvenOddPrecSLICLinOp>(c, u, p, links, ZAM::timesI(a), b, true);
  f.expectLogDetForce<EvenOddPrecSLICLinOp>(c, u, p, links);
}

}  // namespace
