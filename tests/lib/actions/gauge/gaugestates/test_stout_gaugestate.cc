// The stout gauge state: its smearing levels under BCs with and without
// nontrivialP, the lines of its force chain, and its force against a finite
// difference; on 4^4 and on 1 and 4 processes.
#include <gtest/gtest.h>

#include "gaugestate_test_util.h"

namespace {

using namespace gaugestatetest;

// The levels: level 0 the BC-modified input always; later levels modified
// again only for a BC with nontrivialP (here the SF one).
TEST_F(GaugeStates, StoutLevelsFollowNontrivialP) {
  Veltra::StoutFermStateParams p;
  {
    auto xml = xmlOf("<S><rho>0.1</rho><n_smear>2</n_smear><orthog_dir>-1</orthog_dir></S>");
    p = Veltra::StoutFermStateParams(*xml, "/S");
  }
  for (const char* bc : {antiperiodic, nonpert}) {
    const Handle<CreateGaugeStateLinks> c = creatorOf(stout(bc, 2, "<orthog_dir>-1</orthog_dir>"));
    const Handle<State> s = stateOf(c, u);
    Gauge level = u;
    c->getBC().modify(level);
    for (int k = 1; k <= 2; ++k) {
      Gauge next(4);
      Veltra::Stouting::smear_links(level, next, p.smear_mask, p.rho);
      if (c->getBC().nontrivialP()) c->getBC().modify(next);
      level = next;
    }
    EXPECT_TRUE(sameBits(s->getLinks(), level)) << bc;
    EXPECT_GT(maxDiff(s->getLinks(), u), 1e-3) << bc;
  }
  // n_smear 0: the BC-modified input.
  const Handle<CreateGaugeStateLinks> c0 = creatorOf(stout(nonpert, 0));
  Gauge m = u;
  c0->getBC().modify(m);
  EXPECT_TRUE(sameBits(stateOf(c0, u)->getLinks(), m));
}

// The chain's lines: the warning, then one line per level from the top.
TEST_F(GaugeStates, StoutDerivLines) {
  const Gauge F0 = matrixField(64);
  const Handle<State> s2 = stateOf(creatorOf(stout(antiperiodic, 2)), u);
  const Handle<State> s0 = stateOf(creatorOf(stout(antiperiodic, 0)), u);
  const std::string two = coutOf([&] {
    Gauge F = F0;
    s2->deriv(F);
  });
  const std::string zero = coutOf([&] {
    Gauge F = F0;
    s0->deriv(F);
  });
  const std::string warning =
      "WARNING: StoutGaugeState::deriv() is never called in current scheme of things -- the gauge "
      "monomial doesn't know about it\n";
  if (primary()) {
    EXPECT_EQ(two, warning + "Recursing level 2 to level 1\nRecursing level 1 to level 0\n");
    EXPECT_EQ(zero, warning);
  } else {
    EXPECT_EQ(two, "");
  }
}

// dS along u -> u + h X u for S(u) = Re sum tr(W getLinks(u)): deriv(W)
// gives D with dS/dh = Re sum tr(D X), also with the links an SF BC holds
// fixed at every level, and with smearing in all four directions.
TEST_F(GaugeStates, StoutForceMatchesFiniteDifference) {
  const Gauge W = matrixField(65), X = matrixField(66);
  for (const std::string& group :
       {stout(antiperiodic, 2), stout(nonpert, 2, "<orthog_dir>-1</orthog_dir>"),
        stout(nonpert, 1, "<orthog_dir>0</orthog_dir>")}) {
    const Handle<CreateGaugeStateLinks> c = creatorOf(group);
    Gauge D = W;
    coutOf([&] { stateOf(c, u)->deriv(D); });
    const double analytic = reTrace(D, X);
    const double numeric = derivative(
        [&](double h) { return reTrace(W, stateOf(c, leftPerturbed(u, X, h))->getLinks()); },
        2.5e-4);
    EXPECT_LE(std::fabs(numeric - analytic), 1e-9 * std::fabs(analytic))
        << group << ": analytic " << analytic << " numeric " << numeric;
  }
}

}  // namespace
