// The asqtad action and its state on a 4^3 x 8 lattice: the thin links
// carry the staggered phases and the boundary signs, two states of one
// field are equal and independent, the state read from XML is the plain
// one, and the factory-based solvers of the one-spin field miss.
#include <gtest/gtest.h>

#include "asqtad_test_util.h"
#include "util/gauge/stag_phases_s.h"

namespace {

using namespace asqtadtest;

// Lattice comes first among the bases, so it is constructed before the member hot, whose random
// links need the lattice to be set up. Each test gets its own fixture and draws the same seed
// again.
struct AsqtadAction : Lattice, ::testing::Test {
  Gauge hot = statestest::randomGauge(51);
};

TEST_F(AsqtadAction, ThinLinksCarryPhasesAndBoundarySigns) {
  for (int bc : {1, -1}) {
    auto S = action(0.2, 0.9, bc);
    State s(S->createState(hot));
    const Gauge& v = s->getLinks();
    for (int mu = 0; mu < 4; ++mu) {
      ZAM::LatticeColorMatrix want = hot[mu];
      want *= Veltra::StagPhases::alpha(mu);
      const double d = gaugetest::maxOverSites([&](int i) {
        // The boundary sign sits only on the time links of the last time slice, t = 7 on this
        // lattice; with bc = 1 the factor is 1 there too.
        const int last = mu == 3 && gaugetest::coordsOf(i)[3] == statestest::extent(3) - 1;
        const gaugetest::M3 w = (last && bc == -1 ? gaugetest::Cx(-1) : gaugetest::Cx(1)) *
                                gaugetest::at(want, i);
        return double(gaugetest::dist(gaugetest::at(v[mu], i), w));
      });
      // An exact zero can be asked for because phases and boundary factors are 1 or -1, and
      // multiplying by them does not round.
      EXPECT_EQ(d, 0.0) << bc << " " << mu;
    }
    if (bc == 1) {
      // The phase in direction 0 is 1 everywhere, so these links must match the input bit for bit.
      // This is stricter than the distance above, which cannot tell 0 from -0.
      EXPECT_TRUE(gaugetest::sameBitsField(v[0], hot[0]));
    }
  }
}

TEST_F(AsqtadAction, StatesOfOneFieldAreEqualAndIndependent) {
  auto S = action(0.2, 0.9);
  State a(S->createState(hot));
  // The text is no state group at all; equal links below therefore show that its content does not
  // affect the state.
  std::unique_ptr<ZAM::XMLReader> xml = statestest::xmlOf("<x><y>anything</y></x>");
  State b(S->createState(hot, *xml, "/x"));
  EXPECT_NE(a.operator->(), b.operator->());
  const auto A = asqtadState(a), B = asqtadState(b);
  EXPECT_TRUE(statestest::sameBits(A->getLinks(), B->getLinks()));
  EXPECT_TRUE(statestest::sameBits(A->getFatLinks(), B->getFatLinks()));
  EXPECT_TRUE(statestest::sameBits(A->getTripleLinks(), B->getTripleLinks()));
  // Equal values could also come from shared storage, so the addresses are compared as well.
  EXPECT_NE(&A->getFatLinks()[0], &B->getFatLinks()[0]);
  EXPECT_DOUBLE_EQ(S->getQuarkMass(), 0.2);
}

TEST_F(AsqtadAction, FactorySolversMissForTheOneSpinField) {
  auto S = action(0.2, 0.9);
  State s(S->createState(hot));
  Veltra::GroupXML_t inv;
  inv.xml = "<InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-8</RsdCG>"
            "<MaxCG>100</MaxCG></InvertParam>";
  inv.id = "CG_INVERTER";
  inv.path = "/InvertParam";
  const std::string want = "Factory error: unknown identifier: id = CG_INVERTER";
  // Only a std::string is caught, and the text is searched for inside it, so wording around it is
  // allowed. ADD_FAILURE does not stop the test, and the remaining solvers are still tried.
  auto expectMiss = [&](const std::function<void()>& f) {
    try {
      f();
      ADD_FAILURE() << "no exception";
    } catch (const std::string& e) {
      EXPECT_NE(e.find(want), std::string::npos) << e;
    }
  };
  // The delete matters only if a solver is returned after all; it is then freed before the failure
  // is recorded.
  expectMiss([&] { delete S->invLinOp(s, inv); });
  expectMiss([&] { delete S->invMdagM(s, inv); });
  expectMiss([&] { delete S->mInvMdagM(s, inv); });
}

}  // namespace
