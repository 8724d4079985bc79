// The unpreconditioned continued-fraction overlap action
// "UNPRECONDITIONED_OVERLAP_CONTINUED_FRACTION_5D" on a 4^3 x 4 lattice,
// on 1, 2 and 4 processes: the slice count of each degree, the record's
// defaults, the registration, the operators it hands out and the interval
// and signs its coefficients take from a state with eigenpairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "actions/ferm/fermacts/fermacts_aggregate_array_w.h"
#include "unprec_ovlap_contfrac5d_test_util.h"

namespace {

using namespace unpreccftest;

// An even degree n takes n + 1 slices and its last kernel term vanishes, while an odd degree takes
// n slices and keeps that term: degree 6 gives 7 slices with lastZero true, degree 5 gives 5 with
// lastZero false.
TEST_F(DWF, DegreeSetsTheSlicesAndTheLastKernelTerm) {
  const struct {
    int degree, n5;
    bool lastZero;
  } rows[] = {{2, 3, true}, {5, 5, false}, {6, 7, true}, {9, 9, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.degree);
    const ContFrac S = contFrac(contFracGroup(r.degree, 0.1));
    EXPECT_EQ(S->size(), r.n5);
    EXPECT_EQ(S->lastZero(), r.lastZero);
    // No ApproximationType: the tanh form on no interval.
    EXPECT_EQ(S->getParams().approximation_type, Veltra::COEFF_TYPE_TANH_UNSCALED);
    EXPECT_EQ(toDouble(S->getParams().ApproxMin), 0.0);
    EXPECT_EQ(toDouble(S->getParams().ApproxMax), 0.0);
    // The operators are the three forms of that many slices.
    const State st(S->createState(hot));
    // Declared outside the lambda so that the operators outlive the capture, which only keeps
    // their printed reports out of the test output.
    Veltra::Handle<const ArrayOp> H, V, N, h;
    statestest::coutOf([&] {
      H = Veltra::Handle<const ArrayOp>(S->linOp(st));
      V = Veltra::Handle<const ArrayOp>(S->linOpPV(st));
      N = Veltra::Handle<const ArrayOp>(S->lnonHermLinOp(st));
      h = Veltra::Handle<const ArrayOp>(S->hermitianLinOp(st));
    });
    // A cast to the wrong class yields a null pointer, so these four checks pin the concrete
    // types. The plain and the hermitian request share one class; the Pauli-Villars and
    // non-hermitian ones have their own.
    EXPECT_NE(dynamic_cast<const Veltra::UnprecOvlapContFrac5DLinOpArray*>(&*H), nullptr);
    EXPECT_NE(dynamic_cast<const Veltra::UnprecOvlapContFrac5DLinOpArray*>(&*h), nullptr);
    EXPECT_NE(dynamic_cast<const Veltra::UnprecOvlapContFrac5DPVLinOpArray*>(&*V), nullptr);
    EXPECT_NE(dynamic_cast<const Veltra::UnprecOvlapContFrac5DNonHermOpArray*>(&*N), nullptr);
    for (const ArrayOp* op : {&*H, &*V, &*N, &*h}) EXPECT_EQ(op->size(), r.n5);
  }
}

TEST_F(DWF, RegisteredOnceInBothFactories) {
  // The action's own registerAll is called after the aggregate's and must still return true.
  EXPECT_TRUE(Veltra::WilsonTypeFermActs5DEnv::registerAll());
  EXPECT_TRUE(Veltra::UnprecOvlapContFrac5DFermActArrayEnv::registerAll());
  for (const std::vector<std::string>& keys :
       {Veltra::TheWilsonTypeFermAct5DFactory::Instance().keys(),
        Veltra::TheFermionActionFactory::Instance().keys()})
    EXPECT_NE(std::find(keys.begin(), keys.end(), kKey), keys.end());
}

// A state with eigenpairs sets the interval (|lambda_last|, lambda_max) and
// the signs of the projected modes; one without uses the record's interval.
TEST_F(DWF, CoefficientsTakeTheIntervalOfAStateWithEigenpairs) {
  const ContFrac S = contFrac(contFracGroup(5, 0.1, zolotarevApproximation(0.25, 4)));
  // The values are ordered by magnitude with mixed signs, so the last one, -0.5, gives the lower
  // end 0.5 only through its absolute value.
  Veltra::OverlapConnectState::Values lambda(3);
  lambda[0] = ZAM::Real(0.3);
  lambda[1] = ZAM::Real(-0.4);
  lambda[2] = ZAM::Real(-0.5);
  Veltra::OverlapConnectState::Vectors ev(3);
  // Random fields stand in for eigenvectors; the checks below concern only the mode count, the
  // scale and the signs, which follow from lambda.
  for (int j = 0; j < 3; ++j) ev[j] = randomFermion(60 + j);
  // The scale is one over the upper end of the interval in force. With eigenpairs that is the
  // state's 5, giving 0.2. The second state carries 0.1 and 8 but no modes, so the record's 4
  // gives 0.25, where the state's 8 would have given 0.125.
  const struct {
    const char* what;
    Veltra::OverlapConnectState* state;
    int neig;
    double scale;
    std::vector<double> signs;
  } rows[] = {{"eigenpairs", S->createState(hot, lambda, ev, ZAM::Real(5)), 3, 0.2, {1, -1, -1}},
              {"interval only", S->createState(hot, ZAM::Real(0.1), ZAM::Real(8)), 0, 0.25, {}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The handle takes over the raw pointer from createState and frees the state at the end of the
    // pass.
    const Veltra::Handle<Veltra::OverlapConnectState> st(r.state);
    ZAM::Real scale;
    // Only sign is sized beforehand, to the expected mode count; alpha and beta start empty and
    // init must size them. Starting neig at -1 exposes an init that leaves it unset.
    ZAM::multi1d<ZAM::Real> alpha, beta, sign(r.neig);
    int neig = -1;
    const std::string report =
        statestest::coutOf([&] { S->init(scale, alpha, beta, neig, sign, *st); });
    EXPECT_EQ(neig, r.neig);
    EXPECT_DOUBLE_EQ(toDouble(scale), r.scale);
    if (statestest::primary()) {
      EXPECT_NE(report.find("  Nwils = " + std::to_string(r.neig) + " Mass="), std::string::npos)
          << report;
    }
    for (int j = 0; j < r.neig; ++j) EXPECT_EQ(toDouble(sign[j]), r.signs[j]);
    // Degree 5 has five slices, hence five beta and one fewer alpha.
    EXPECT_EQ(alpha.size(), 4);
    EXPECT_EQ(beta.size(), 5);
  }
}

// Every operator request prints the coefficients' report, then its own line.
TEST_F(DWF, OperatorRequestsPrintTheReport) {
  // The numbers expected in the report follow from this group: eps = 0.5 / 8 = 0.0625, scale = 1 /
  // 8 = 0.125, and the even degree 6 gives N5 = 7 and isLastZeroP = 1.
  const ContFrac S = contFrac(contFracGroup(6, 0.1, zolotarevApproximation(0.5, 8)));
  const State st(S->createState(hot));
  const struct {
    const char* last;
    std::function<Veltra::LinearOperatorArray<LatticeFermion>*()> request;
  } rows[] = {{"LinOp isLastZeroP = 1\n", [&] { return S->linOp(st); }},
              {"LinOpPV isLastZeroP = 1\n", [&] { return S->linOpPV(st); }},
              {"", [&] { return S->lnonHermLinOp(st); }}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.last);
    // The request returns an operator the caller owns, so it is deleted at once; only the printed
    // text matters here.
    std::string report = statestest::coutOf([&] { delete r.request(); });
    if (!statestest::primary()) continue;
    // End of the last match. Each search starts there, so the lines must appear in this order,
    // while text between them, such as the value after Delta, is free.
    std::size_t at = 0;
    for (const std::string& line : std::vector<std::string>{
             "Initing Linop with Zolotarev Coefficients: epsilon = 0.0625\n",
             "UnprecOvlapContfrac5d: \n", "  Degree=6  N5=7 scale=0.125  Nwils = 0 Mass=0.1\n",
             "Approximation on [-1,eps] U [eps,1] with eps = 0.0625\n",
             "Maximum error | R(x) - sgn(x) | <= Delta = ", "Coefficients from Zolotarev\n",
             "Approximation type 0 with R(0) = 0\n", std::string(r.last)}) {
      const std::size_t found = report.find(line, at);
      // Must stop the test: adding the line's length to npos would wrap round and make the next
      // search start at a meaningless place.
      ASSERT_NE(found, std::string::npos) << line << " in\n" << report;
      at = found + line.size();
    }
    // The last match has to end the report, so nothing may be printed after it.
    EXPECT_EQ(at, report.size()) << report;
  }
}

}  // namespace
