// The stout and SLIC fermion states: their levels and fat links under BCs
// with and without nontrivialP, the stout force chain against a finite
// difference, fatForceToThin and SLIC's deriv; on 4^4 and on 1 and 4
// processes.
#include <gtest/gtest.h>

#include "fermstate_test_util.h"

namespace {

using namespace fermstatetest;

// The levels by hand: level 0 modified only for a BC with nontrivialP,
// later levels likewise, and the fat links modified once more.
TEST_F(FermStates, StoutLevelsAndFatLinks) {
  for (const char* bc : {antiperiodic, twisted, nonpert}) {
    for (const char* kind : {"STOUT_FERM_STATE", "SLIC_FERM_STATE"}) {
      const Handle<CreateWilsonTypeFermState> c =
          creatorOf(stoutGroup(kind, bc, 2, "<orthog_dir>-1</orthog_dir>"));
      const Handle<WilsonTypeFermState> s = stateOf(c, u);
      const auto& st = dynamic_cast<const Veltra::StoutFermState&>(*s);
      const StoutFermStateParams p =
          paramsOf("<rho>0.12</rho><n_smear>2</n_smear><orthog_dir>-1</orthog_dir>");
      const bool nontrivial = c->getBC().nontrivialP();
      Gauge level = nontrivial ? modified(c->getBC(), u) : u;
      EXPECT_TRUE(sameBits(st.getThinLinks(), level)) << bc;
      for (int k = 1; k <= 2; ++k) {
        Gauge next(4);
        Veltra::Stouting::smear_links(level, next, p.smear_mask, p.rho);
        level = nontrivial ? modified(c->getBC(), next) : next;
      }
      EXPECT_TRUE(sameBits(s->getLinks(), modified(c->getBC(), level))) << bc;
    }
  }
  // n_smear 0 with the twist: the simple state's links, the twist once.
  const Handle<WilsonTypeFermState> s0 =
      stateOf(creatorOf(stoutGroup("STOUT_FERM_STATE", twisted, 0)), u);
  const Handle<WilsonTypeFermState> simple = stateOf(creatorOf(twisted), u);
  EXPECT_TRUE(sameBits(s0->getLinks(), simple->getLinks()));
}

// S(u) = Re sum tr(W fat(u)); along u -> u + h X u, dS/dh = Re sum tr(D X)
// with D = deriv(W).
TEST_F(FermStates, StoutForceMatchesFiniteDifference) {
  const Gauge W = matrixField(73), X = matrixField(74);
  for (const char* bc : {antiperiodic, twisted, nonpert}) {
    for (const std::string& extra :
         {std::string("<orthog_dir>-1</orthog_dir>"), std::string("<orthog_dir>2</orthog_dir>")}) {
      for (int n : {0, 2}) {
        const Handle<CreateWilsonTypeFermState> c =
            creatorOf(stoutGroup("STOUT_FERM_STATE", bc, n, extra));
        Gauge D = W;
        stateOf(c, u)->deriv(D);
        const double analytic = reTrace(D, X);
        const double numeric = derivative(
            [&](double h) { return reTrace(W, stateOf(c, leftPerturbed(u, X, h))->getLinks()); },
            2.5e-4);
        EXPECT_LE(std::fabs(numeric - analytic), 1e-9 * std::fabs(analytic))
            << bc << extra << " n_smear " << n << ": analytic " << analytic << " numeric "
            << numeric;
      }
    }
  }
}

// fatForceToThin is deriv without the final product with level 0, and its
// output takes the input's length; SLIC's deriv is that product alone.
TEST_F(FermStates, FatForceToThinAndSLIC) {
  const Gauge W = matrixField(75);
  const Handle<WilsonTypeFermState> s =
      stateOf(creatorOf(stoutGroup("STOUT_FERM_STATE", nonpert, 2)), u);
  const auto& st = dynamic_cast<const Veltra::StoutFermState&>(*s);
  Gauge thin(7);
  st.fatForceToThin(W, thin);
  ASSERT_EQ(thin.size(), 4);
  Gauge D = W;
  s->deriv(D);
  for (int mu = 0; mu < 4; ++mu) {
    const ZAM::LatticeColorMatrix want = st.getThinLinks()[mu] * thin[mu];
    EXPECT_TRUE(sameBits(D[mu], want)) << mu;
  }
  const Handle<WilsonTypeFermState> slic =
      stateOf(creatorOf(stoutGroup("SLIC_FERM_STATE", nonpert, 2)), u);
  const auto& sl = dynamic_cast<const Veltra::StoutFermState&>(*slic);
  Gauge E = W;
  slic->deriv(E);
  for (int mu = 0; mu < 4; ++mu) {
    const ZAM::LatticeColorMatrix want = sl.getThinLinks()[mu] * W[mu];
    EXPECT_TRUE(sameBits(E[mu], want)) << mu;
  }
  EXPECT_TRUE(sameBits(slic->getLinks(), s->getLinks()));
}

}  // namespace
