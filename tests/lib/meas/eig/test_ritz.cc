// Ritz minimisation on the 2^4 lattice, on 1, 2 and 4 processes:
//  - a start vector with A psi = 2 psi returns at once (n_count 0, lambda
//    2) as the projected, normalised vector with its gradient norm, not as
//    the raw start vector;
//  - the returned vector is normalised, orthogonal to the earlier ones and
//    lambda = Re<psi, A psi>;
//  - the stop rules: n_max below n_min stops at n_min, n_min = n_max stops
//    there, and with N_eig = 1 ProjApsiP changes nothing;
//  - the five-dimensional form with one slice is the four-dimensional one.
#include <gtest/gtest.h>

#include "eig_test_util.h"
#include "meas/eig/ritz.h"

using namespace eigtest;
using ZAM::multi1d;
using ZAM::Real;

namespace {

// The constructor sets up the 2^4 layout before a test body runs, because lattice fields can only
// be created once the layout exists.
struct RitzTest : public ::testing::Test {
  RitzTest() { gaugetest::ensureLayout(2, 2, 2, 2); }
};

// chi = f psi.
class Scaled : public Op {
 public:
  explicit Scaled(double f_) : f(f_) {}
  using Op::operator();
  // The sign argument is unnamed and ignored: with a real f the operator is its own adjoint, so
  // both signs give the same result.
  void operator()(LatticeFermion& chi, const LatticeFermion& psi,
                  Veltra::PlusMinus) const override {
    chi = Real(f) * psi;
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  double f;
};

struct Result {
  double lambda, grad;
  int n_count;
  LatticeFermion psi;
};

// k counts from 1: set[k - 1] is the start vector and is overwritten with the result, while the k
// - 1 vectors before it are the earlier ones. rsd is passed for both tolerances.
Result ritz(const Op& A, multi1d<LatticeFermion>& set, int k, int n_min, int n_max,
            bool proj = true, bool ks = false, double rsd = 1e-6) {
  Result r;
  // A norm cannot be -1, so a gradient that Ritz left unset would fail the checks on r.grad.
  Real lambda(0.0), grad(-1.0);
  Veltra::Ritz(A, lambda, set, k, Real(rsd), Real(rsd), Real(1e-12), 10, n_min, n_max, 5000, proj,
               r.n_count, grad, ks, Real(1.0), Real(0.1));
  r.lambda = value(lambda);
  r.grad = value(grad);
  r.psi = set[k - 1];
  return r;
}

TEST_F(RitzTest, EigenvectorStartReturnsAtOnceNormalised) {
  const Scaled A(2.0);
  multi1d<LatticeFermion> set = noise(1, 40);
  const double n0 = linoptest::norm(set[0]);
  // The start norm must be clearly different from 1, or the check for a normalised result would
  // also pass on the raw start vector.
  ASSERT_GT(std::fabs(n0 - 1), 0.1);
  const Result r = ritz(A, set, 1, 0, 10);
  EXPECT_EQ(r.n_count, 0);
  EXPECT_NEAR(r.lambda, 2.0, 1e-14);
  EXPECT_NEAR(linoptest::norm(set[0]), 1.0, 1e-14);
  EXPECT_NEAR(r.grad, 0.0, 1e-14);
}

TEST_F(RitzTest, ReturnedVectorIsNormalisedAndOrthogonal) {
  const Wilson w(-0.3);
  multi1d<LatticeFermion> set = noise(3, 50);
  // k must ascend, since each run relies on the finished vectors before it. Projection of A p is
  // on for k = 2 only, so k = 3 checks that orthogonality holds to 1e-12 without it.
  for (int k = 1; k <= 3; ++k) {
    const Result r = ritz(*w.MdagM, set, k, 1, 5001, k == 2, false, 1e-4);
    EXPECT_NEAR(linoptest::norm(set[k - 1]), 1.0, 1e-12);
    for (int j = 0; j < k - 1; ++j)
      EXPECT_LE(std::abs(linoptest::inner(set[j], set[k - 1])), 1e-12);
    LatticeFermion Av;
    (*w.MdagM)(Av, set[k - 1], Veltra::PLUS);
    // lambda and the gradient norm are compared with values from a fresh application of the
    // operator to the final vector.
    EXPECT_NEAR(r.lambda, linoptest::inner(set[k - 1], Av).real(), 1e-12);
    EXPECT_NEAR(r.grad, residual(*w.MdagM, set[k - 1], r.lambda), 1e-12);
    EXPECT_LE(r.grad, 1e-4 * r.lambda);
  }
}

TEST_F(RitzTest, StopRules) {
  const Wilson w(-0.3);
  struct Case {
    // In {4, 2, 4} the maximum lies below the minimum, so the count ends at 4 and not at 2.
    int n_min, n_max, n_count;
  } cases[] = {{4, 2, 4}, {3, 3, 3}, {1, 1, 1}};
  for (const Case& c : cases) {
    multi1d<LatticeFermion> set = noise(1, 60);
    EXPECT_EQ(ritz(*w.MdagM, set, 1, c.n_min, c.n_max).n_count, c.n_count) << c.n_min;
  }
  // Both runs start from the same field, and with k = 1 there is no earlier vector to project out,
  // so the results are compared exactly.
  multi1d<LatticeFermion> a = noise(1, 70), b = a;
  const Result with = ritz(*w.MdagM, a, 1, 1, 5001, true, true);
  const Result without = ritz(*w.MdagM, b, 1, 1, 5001, false, true);
  EXPECT_EQ(with.n_count, without.n_count);
  EXPECT_EQ(with.lambda, without.lambda);
  EXPECT_TRUE(linoptest::sameSites(with.psi, without.psi, ZAM::all));
}

TEST_F(RitzTest, OneSliceArrayIsTheFourDimensionalForm) {
  const Wilson w(-0.3);
  multi1d<LatticeFermion> set = noise(2, 80);
  // The rows are copied before the loop because the four-dimensional runs overwrite set.
  ZAM::multi2d<LatticeFermion> rows(2, 1);
  rows(0, 0) = set[0];
  rows(1, 0) = set[1];
  class OneSlice : public Veltra::LinearOperatorArray<LatticeFermion> {
   public:
    explicit OneSlice(OpHandle a) : A(a) {}
    int size() const override { return 1; }
    using Veltra::LinearOperatorArray<LatticeFermion>::operator();
    void operator()(multi1d<LatticeFermion>& chi, const multi1d<LatticeFermion>& psi,
                    Veltra::PlusMinus isign) const override {
      (*A)(chi[0], psi[0], isign);
    }
    const ZAM::OrderedSubset& subset() const override { return A->subset(); }

   private:
    OpHandle A;
  } A5(w.MdagM);
  for (int k = 1; k <= 2; ++k) {
    const Result four = ritz(*w.MdagM, set, k, 1, 30, true, true);
    Real lambda(0.0), grad(0.0);
    int n_count = 0;
    ::testing::internal::CaptureStdout();
    // The literals repeat those of the ritz helper; the two iteration counts are comparable only
    // while they agree.
    Veltra::Ritz(A5, lambda, rows, k, Real(1e-6), Real(1e-6), Real(1e-12), 10, 1, 30, 5000, true,
                 n_count, grad, true, Real(1.0), Real(0.1));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(n_count, four.n_count);
    EXPECT_NEAR(value(lambda), four.lambda, 1e-12);
    EXPECT_LE(linoptest::maxDiff(rows(k - 1, 0), set[k - 1]), 1e-10);
    if (ZAM::Layout::primaryNode()) {
      // rfind with position 0 matches only at the start, so the output must open with this text.
      EXPECT_EQ(out.rfind("ritz: a\nritz: b\nritz: c\nritz: d\nritz: "
                          "e\nStarting Ritz: N_eig=" +
                              std::to_string(k) + ", mu = ",
                          0),
                0u);
      EXPECT_NE(out.find("ritz: some convergence\nMu-s at convergence: old "), std::string::npos);
    }
  }
}

}  // namespace
