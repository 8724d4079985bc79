// The SLIC operator on 4^3 x 8, on 1, 2 and 4 processes: without smearing
// it is the even-odd clover operator on the thin links; with smearing the
// hopping part follows the thin links and the clover part the fat ones;
// every force, carried to the thin links, against finite differences in the
// thin links.
#include <gtest/gtest.h>

#include "clover_linop_test_util.h"

namespace {

using namespace cloverlinoptest;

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
