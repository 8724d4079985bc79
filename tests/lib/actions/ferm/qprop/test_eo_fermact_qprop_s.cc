// The even-odd staggered solve and the staggered quarkProp4 on a random
// field of a 4^3 x 8 lattice, on 1, 2 and 4 processes: the true residual
// meets the tolerance and is what the solve reports, the iteration count
// and residual are the same on every process count, a solve that
// converges on its MaxCG-th iteration is accepted, a zero source needs no
// iteration, and the driver's columns, records and source scaling.
#include <gtest/gtest.h>

#include "actions/ferm/qprop/quarkprop4_s.h"
#include "asqtad_test_util.h"
#include "meas/sources/source_fillers.h"
#include "util/ferm/transf.h"

namespace {

using namespace asqtadtest;
using Veltra::MINUS;
using Veltra::PLUS;

const double kMass = 0.1, kRsd = 1e-9;

Veltra::GroupXML_t invParam(int maxcg, double rsd = kRsd) {
  Veltra::GroupXML_t inv;
  std::ostringstream os;
  os.precision(17);
  os << "<InvertParam><invType>CG_INVERTER</invType><RsdCG>" << rsd << "</RsdCG><MaxCG>"
     << maxcg << "</MaxCG></InvertParam>";
  inv.xml = os.str();
  inv.id = "CG_INVERTER";
  inv.path = "/InvertParam";
  return inv;
}

struct StaggeredSolve : Lattice, ::testing::Test {
  std::unique_ptr<Veltra::AsqtadFermAct> S = action(kMass, 0.85, -1);
  State state{S->createState(statestest::randomGauge(61))};
  Veltra::Handle<Veltra::AsqtadLinOp> M{S->linOp(state)};

  Veltra::SystemSolverResults_t solve(SF& psi, const SF& chi, int maxcg) {
    Veltra::Handle<const Veltra::SystemSolver<SF>> solver(S->qprop(state, invParam(maxcg)));
    return (*solver)(psi, chi);
  }
};

TEST_F(StaggeredSolve, TrueResidualMeetsTheTolerance) {
  const SF chi = randomFermion(62);
  SF psi = ZAM::zero;
  const auto res = solve(psi, chi, 1000);
  SF r;
  (*M)(r, psi, PLUS);
  r -= chi;
  EXPECT_NEAR(norm(r), gaugetest::toDouble(res.resid), 1e-12 * norm(chi));
  // The even system's residual is 2 Mass times the full one; CG stops at
  // RsdCG |M^dag chi| on the even sites.
  SF mdag;
  (*M)(mdag, chi, MINUS);
  EXPECT_LE(norm(r), kRsd * norm(mdag) / (2 * kMass));
  EXPECT_TRUE(res.converged);
  // The same numbers on 1, 2 and 4 processes (the count measured on one).
  EXPECT_EQ(res.n_count, 178);
}

TEST_F(StaggeredSolve, ConvergingOnTheLastAllowedIterationIsAccepted) {
  const SF chi = randomFermion(63);
  SF psi = ZAM::zero, psi2 = ZAM::zero;
  const auto res = solve(psi, chi, 1000);
  const auto res2 = solve(psi2, chi, res.n_count);
  EXPECT_EQ(res2.n_count, res.n_count);
  EXPECT_TRUE(gaugetest::sameBitsField(psi, psi2));
}

TEST_F(StaggeredSolve, ZeroSourceNeedsNoIteration) {
  SF psi = ZAM::zero;
  const auto res = solve(psi, SF(ZAM::zero), 10);
  EXPECT_EQ(res.n_count, 0);
  EXPECT_EQ(gaugetest::maxWord(psi), 0.0);
}

TEST_F(StaggeredSolve, PropagatorColumnsRecordsAndScaling) {
  // A point source in colours 0 and 1 (times 4), colour 2 left zero.
  ZAM::LatticeStaggeredPropagator src = ZAM::zero, src4 = ZAM::zero;
  const ZAM::multi1d<int> at = [] {
    ZAM::multi1d<int> x(4);
    x[0] = 1, x[1] = 2, x[2] = 3, x[3] = 5;
    return x;
  }();
  for (int c = 0; c < 2; ++c) {
    SF f = ZAM::zero;
    Veltra::srcfil(f, at, c);
    Veltra::FermToProp(f, src, c);
    SF f4 = ZAM::Real(4) * f;
    Veltra::FermToProp(f4, src4, c);
  }
  ZAM::XMLBufferWriter w, w4;
  ZAM::LatticeStaggeredPropagator q, q4;
  int ncg = 12345, ncg4 = 0;
  S->quarkProp(q, w, src, state, invParam(1000), Veltra::QUARK_SPIN_TYPE_FULL, ncg);
  S->quarkProp(q4, w4, src4, state, invParam(1000), Veltra::QUARK_SPIN_TYPE_FULL, ncg4);
  EXPECT_EQ(ncg, ncg4);
  EXPECT_LE(gaugetest::maxDiff(q4, ZAM::LatticeStaggeredPropagator(ZAM::Real(4) * q)),
            1e-12 * gaugetest::maxWord(q4));

  std::istringstream is(w.str());
  ZAM::XMLReader r(is);
  int total = 0;
  for (int c = 0; c < 3; ++c) {
    const std::string p = "/QuarkProp4/Qprop[" + std::to_string(c + 1) + "]/";
    int color = -1, n = -1;
    ZAM::read(r, p + "color_source", color);
    ZAM::read(r, p + "n_count", n);
    EXPECT_EQ(color, c);
    EXPECT_EQ(n == 0, c == 2) << c;
    total += n;
    SF col, back;
    Veltra::PropToFerm(q, col, c);
    if (c == 2) {
      EXPECT_EQ(gaugetest::maxWord(col), 0.0);
      continue;
    }
    // The column solves M col = source column.
    Veltra::PropToFerm(src, back, c);
    SF Mcol;
    (*M)(Mcol, col, PLUS);
    EXPECT_LE(gaugetest::maxDiff(Mcol, back), 1e-7);
  }
  EXPECT_EQ(total, ncg);
}

}  // namespace
