// The CG system solvers from their factories, on 1, 2 and 4 processes: the
// solver of A psi = chi on the normal equations, restarts, the M^dag M and
// multi-shift solvers, the factory's key listing and the parameter records.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/ferm/invert/invcg2.h"
#include "cg_solvers_test_util.h"

namespace {

using namespace cgsolvertest;

// The solver of A psi = chi runs the normal equations of A^dag chi: the
// same iterations and the same solution as InvCG2 on A^dag chi, so RsdCG is
// the normal equations' tolerance and the system's residual is what the
// conditioning of A^dag A leaves of it.
TEST_F(Solvers, LinOpSolverStopsOnTheNormalEquations) {
  auto solver = makeSolver<Veltra::TheLinOpFermSystemSolverFactory>(cgGroup(1e-9, 500), eo);
  LatticeFermion psi = ZAM::zero, ref = ZAM::zero;
  Veltra::SystemSolverResults_t res, kernel;
  const std::string out = statestest::coutOf([&] { res = (*solver)(psi, chi); });
  statestest::coutOf([&] { kernel = Veltra::InvCG2(*eo, eochi, ref, real(1e-9), 500); });
  EXPECT_TRUE(res.converged);
  EXPECT_EQ(res.n_count, kernel.n_count);
  EXPECT_EQ(value(res.resid), value(kernel.resid));
  EXPECT_EQ(maxDiff(psi, ref), 0.0);
  EXPECT_LE(relResidual(*eoNormal, psi, eochi), 1e-9);
  // The system's own residual is not the test: it is larger, but bounded
  // by the condition number of A.
  const double sys = relResidual(*eo, psi, chi);
  EXPECT_GT(sys, relResidual(*eoNormal, psi, eochi));
  EXPECT_LE(sys, 1e-7);
  if (statestest::primary()) {
    EXPECT_NE(out.find("InvCG: k = " + std::to_string(res.n_count) + "  cp = "),
              std::string::npos)
        << out;
  }
}

TEST_F(Solvers, LinOpSolverSolvesTheSystemAndSumsRestarts) {
  auto solver = makeSolver<Veltra::TheLinOpFermSystemSolverFactory>(cgGroup(1e-9, 500), eo);
  EXPECT_EQ(&solver->subset(), &rb[1]);
  LatticeFermion psi = ZAM::zero;
  const auto res = (*solver)(psi, chi);
  EXPECT_TRUE(res.converged);
  EXPECT_LE(relResidual(*eoNormal, psi, eochi), 1e-9);
  // Three runs of ten iterations, none converging: thirty, the last
  // verdict and residual.
  auto restarts =
      makeSolver<Veltra::TheLinOpFermSystemSolverFactory>(cgGroup(1e-14, 10, 3), eo);
  Veltra::SystemSolverResults_t r3;
  cerrOf([&] { r3 = (*restarts)(psi = ZAM::zero, chi); });
  EXPECT_EQ(r3.n_count, 30);
  EXPECT_FALSE(r3.converged);
  // Restarts after convergence add nothing.
  auto after = makeSolver<Veltra::TheLinOpFermSystemSolverFactory>(cgGroup(1e-9, 500, 3), eo);
  const auto ra = (*after)(psi = ZAM::zero, chi);
  EXPECT_EQ(ra.n_count, res.n_count);
  EXPECT_TRUE(ra.converged);
}

TEST_F(Solvers, MdagMSolverTakesItsSourceAsTheNormalEquations) {
  auto solver = makeSolver<Veltra::TheMdagMFermSystemSolverFactory>(cgGroup(1e-10, 500), un);
  LatticeFermion psi = ZAM::zero;
  const auto res = (*solver)(psi, chi);
  EXPECT_TRUE(res.converged);
  EXPECT_LE(relResidual(*mdagm, psi, chi), 1e-10);
}

TEST_F(Solvers, MultiShiftSolverSharesOneTarget) {
  auto solver = makeSolver<Veltra::TheMdagMFermMultiSystemSolverFactory>(
      "<invType>CG_INVERTER</invType><RsdCG>1e-9</RsdCG><MaxCG>500</MaxCG>", mdagm);
  ZAM::multi1d<ZAM::Real> shifts(3);
  shifts[0] = 0.0;
  shifts[1] = 0.5;
  shifts[2] = 2.0;
  ZAM::multi1d<LatticeFermion> psi;
  const auto res = (*solver)(psi, shifts, chi);
  EXPECT_GT(res.n_count, 0);
  EXPECT_EQ(value(res.resid), 0.0);
  EXPECT_TRUE(res.converged);
  for (int i = 0; i < 3; ++i)
    EXPECT_LE(relResidual(Shifted(mdagm, value(shifts[i])), psi[i], chi), 1e-9);
}

TEST_F(Solvers, UnknownSolverKeyListsCgInverter) {
  std::string thrown;
  const std::string err = cerrOf([&] {
    try {
      makeSolver<Veltra::TheLinOpFermSystemSolverFactory>(
          "<invType>BICGSTAB_INVERTER</invType><RsdCG>1</RsdCG><MaxCG>1</MaxCG>", eo);
    } catch (const std::string& e) {
      thrown = e;
    }
  });
  EXPECT_EQ(thrown, "Factory error: unknown identifier: id = BICGSTAB_INVERTER\n");
  if (statestest::primary()) {
    EXPECT_EQ(err,
              "Couldnt find key BICGSTAB_INVERTER in the map: \nAvailable Keys are : \n"
              "CG_INVERTER\n");
  }
  // A second registration registers nothing and says true.
  EXPECT_TRUE(Veltra::LinOpSysSolverEnv::registerAll());
  EXPECT_TRUE(Veltra::LinOpSysSolverCGEnv::registerAll());
}

TEST_F(Solvers, ParameterRecords) {
  auto xml = statestest::xmlOf("<g>" + cgGroup(1e-7, 99) + "</g>");
  const Veltra::SysSolverCGParams p(*xml, "/g");
  EXPECT_EQ(value(p.RsdCG), 1e-7);
  EXPECT_EQ(p.MaxCG, 99);
  EXPECT_EQ(p.numRestarts, 1);
  ZAM::XMLBufferWriter w;
  Veltra::write(w, "InvertParam", p);
  if (statestest::primary()) {
    EXPECT_EQ(w.printCurrentContext(),
              "\n<InvertParam>\n  <invType>CG_INVERTER</invType>\n  <RsdCG>1e-07</RsdCG>\n"
              "  <MaxCG>99</MaxCG>\n  <numRestarts>1</numRestarts>\n</InvertParam>");
  }
  std::istringstream is(w.str());
  ZAM::XMLReader back(is);
  const Veltra::SysSolverCGParams q(back, "/InvertParam");
  EXPECT_EQ(value(q.RsdCG), 1e-7);
  EXPECT_EQ(q.MaxCG, 99);
  EXPECT_EQ(q.numRestarts, 1);
  auto mx = statestest::xmlOf("<g><RsdCG>1e-8 1e-9 1e-10</RsdCG><MaxCG>7</MaxCG></g>");
  const Veltra::MultiSysSolverCGParams m(*mx, "/g");
  ASSERT_EQ(m.RsdCG.size(), 3);
  EXPECT_EQ(value(m.RsdCG[2]), 1e-10);
  EXPECT_EQ(m.MaxCG, 7);
  // A tolerance of 0 is one (the solve runs to MaxCG); below 0, NaN and the
  // infinities are refused where read.
  auto zero = statestest::xmlOf("<g>" + cgGroup(0, 5) + "</g>");
  EXPECT_EQ(value(Veltra::SysSolverCGParams(*zero, "/g").RsdCG), 0.0);
  const auto tolerance = Veltra::checks::tolerance<ZAM::Real>();
  const std::string refused =
      "SysSolverCGParams: Invalid value for RsdCG. Should be a finite number at least 0  but is ";
  EXPECT_EQ(tolerance("SysSolverCGParams", "RsdCG", ZAM::Real(1e-12)), "");
  EXPECT_EQ(tolerance("SysSolverCGParams", "RsdCG", ZAM::Real(-1e-8)), refused + "-1e-08");
  EXPECT_EQ(tolerance("SysSolverCGParams", "RsdCG", ZAM::Real(-INFINITY)), refused + "-inf");
  EXPECT_EQ(tolerance("SysSolverCGParams", "RsdCG", ZAM::Real(INFINITY)), refused + "inf");
  EXPECT_NE(tolerance("SysSolverCGParams", "RsdCG", ZAM::Real(NAN)), "");
  // A missing MaxCG is the reader's text.
  auto bad = statestest::xmlOf("<g><RsdCG>1e-8</RsdCG></g>");
  EXPECT_THROW(Veltra::SysSolverCGParams(*bad, "/g"), std::string);
  const Veltra::SystemSolverResults_t fresh;
  EXPECT_EQ(fresh.n_count, 0);
  EXPECT_EQ(value(fresh.resid), 0.0);
  EXPECT_FALSE(fresh.converged);
}

}  // namespace
