// The HT continued-fraction actions "HT_CONTINUED_FRACTION_5D" and
// "UNPRECONDITIONED_HT_CONTINUED_FRACTION_5D" with their propagator
// solvers, on a 4^4 lattice on 1, 2 and 4 processes:
//  - N5 and the zero last weight follow from the degree;
//  - the coefficient summaries are printed as the actions say;
//  - on unit links two columns of the propagator of a point source, solved
//    through each action's qprop, are those of the free overlap
//    propagator (D_ov^-1 - 1)/(1 - m) worked out in
//    momentum space, D_ov = (1 + m)/2 + (1 - m)/2 gamma_5 R(s H), H = (b5 +
//    c5) gamma_5 D_W (2 + (b5 - c5) D_W)^-1 the HT kernel and R the
//    approximation's partial fraction (an independent form of the rational
//    function the continued fraction holds), s its scale;
//  - on random links the even-odd and unpreconditioned actions give the
//    same propagator through the propagator driver to the solver
//    tolerance, and both report the true five-dimensional residual of each
//    column, small and not zero.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/ferm/fermacts/ht_contfrac5d_fermacts_array_w.h"
#include "actions/ferm/fermacts/zolotarev.h"
#include "util/ferm/transf.h"
#include "ht_contfrac_fermacts_test_util.h"

using namespace httest;

namespace {

// ---- 4 x 4 spin matrices -------------------------------------------------------------------
SpinMatrix identity(Cd v = 1) {
  SpinMatrix a{};
  for (int i = 0; i < 4; ++i) a[i][i] = v;
  return a;
}
SpinMatrix gamma5() {
  SpinMatrix g = identity();
  g[2][2] = g[3][3] = -1;
  return g;
}
SpinMatrix operator*(const SpinMatrix& a, const SpinMatrix& b) {
  SpinMatrix c{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}
SpinMatrix operator+(const SpinMatrix& a, const SpinMatrix& b) {
  SpinMatrix c{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) c[i][j] = a[i][j] + b[i][j];
  return c;
}
SpinMatrix operator*(Cd f, const SpinMatrix& a) {
  SpinMatrix c{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) c[i][j] = f * a[i][j];
  return c;
}
SpinMatrix inverse(const SpinMatrix& a) {
  Dense A(16);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) A[4 * i + j] = a[i][j];
  SpinMatrix x{};
  for (int j = 0; j < 4; ++j) {
    std::vector<Cd> e(4, Cd(0, 0));
    e[j] = 1;
    const std::vector<Cd> col = solveDense(A, e);
    for (int i = 0; i < 4; ++i) x[i][j] = col[i];
  }
  return x;
}

// The rational approximation of the action's record in partial fractions.
struct PartialFraction {
  std::vector<double> coeff, roots;  // coeff[i] / (y - roots[i]), coeff.back() the constant
  double scale;
};
PartialFraction partialFraction(bool zolo, double lo, double hi, int degree) {
  zolotarev_data* z = zolo ? zolotarev(static_cast<float>(lo / hi), degree, 0)
                           : higham(static_cast<float>(lo), degree);
  PartialFraction r;
  r.coeff.assign(z->partfrac, z->partfrac + z->n_partfrac);
  r.roots.assign(z->den_roots, z->den_roots + z->n_den_roots);
  r.scale = zolo ? 1 / hi : 1;
  zolotarev_free(z);
  return r;
}

// (D_ov(p)^-1 - 1) / (1 - m) of the header.
SpinMatrix freeHtOverlap(const double p[4], double over_mass, double m, double b5, double c5,
                         const PartialFraction& R) {
  const SpinMatrix dw = freeWilsonKernel(p, over_mass), g5 = gamma5();
  const SpinMatrix H = (b5 + c5) * (g5 * dw * inverse(identity(2) + (b5 - c5) * dw));
  const SpinMatrix X = R.scale * H, Y = X * X;
  SpinMatrix S = identity(R.coeff.back());
  for (size_t i = 0; i < R.roots.size(); ++i)
    S = S + R.coeff[i] * inverse(Y + identity(-R.roots[i]));
  const SpinMatrix Dov = identity((1 + m) / 2) + ((1 - m) / 2) * (g5 * (X * S));
  return (1 / (1 - m)) * (inverse(Dov) + identity(-1));
}

class HtActions : public DWF {};

// RatPolyDeg d gives N5 = d for odd d and d + 1 with a zero last weight
// for even d, in both forms and in their operators.
TEST_F(HtActions, SlicesFromTheDegree) {
  const struct {
    int degree, n5;
    bool lastZero;
  } cases[] = {{2, 3, true}, {4, 5, true}, {5, 5, false}, {7, 7, false}};
  for (const auto& c : cases)
    for (const char* key : {kEo, kUnprec}) {
      auto S = action5D(htGroup(key, 1.4, 0.1, c.degree, kernelOf(1.5, 0.5), zolotarevOn(0.2, 3)));
      EXPECT_EQ(S->size(), c.n5) << key << " degree " << c.degree;
      std::unique_ptr<ArrayOp> M;
      const std::string out =
          statestest::coutOf([&] { M.reset(S->linOp(stateOf(*S, unit))); });
      EXPECT_EQ(M->size(), c.n5) << key;
      const std::string flag = key == std::string(kEo) ? "  IsLastZeroP=" : "LinOp isLastZeroP = ";
      if (statestest::primary()) {  // the lines are printed there
        EXPECT_NE(out.find(flag + (c.lastZero ? "1" : "0") + "\n"), std::string::npos) << out;
      }
    }
}

TEST_F(HtActions, SummariesOfTheCoefficients) {
  const struct {
    const char* key;
    std::string approximation, kernel, head, tail;
  } cases[] = {
      {kEo, zolotarevOn(0.2, 4), kernelOf(1.5, 0.5),
       "EvenOddPrecHtContfrac5d: \n  Degree=4  N5=5 scale=0.25  Mass=0.1\n"
       "  OverMass=1.4  IsLastZeroP=1\n",
       "Coefficients from Zolotarev\nApproximation type 0 with R(0) = 0\n"},
      {kUnprec, zolotarevOn(0.2, 4), kernelOf(1.5, 0.5),
       "UnprecHTContfrac5d:\n Degree=4 N5=5 scale=0.25 Mass=0.1\n",
       "Coefficients from Zolotarev\nApproximation type 0 with R(0) = 0\n"},
      {kEo, "", "", "EvenOddPrecHtContfrac5d: \n  Degree=3  N5=3 scale=1  Mass=0.1\n",
       "Coefficients from Unscaled Higham Tanh representation\n"},
  };
  for (const auto& c : cases) {
    Action5D S;
    const int degree = c.approximation.empty() ? 3 : 4;
    const std::string read = statestest::coutOf(
        [&] { S = action5D(htGroup(c.key, 1.4, 0.1, degree, c.kernel, c.approximation)); });
    std::unique_ptr<ArrayOp> M;
    const std::string out = statestest::coutOf([&] { M.reset(S->linOp(stateOf(*S, unit))); });
    if (!statestest::primary()) continue;  // the lines are printed there
    EXPECT_EQ(read.find("b5 and c5 not specified. Using Shamir values: b5=1 c5=0\n") !=
                  std::string::npos,
              c.kernel.empty())
        << read;
    EXPECT_NE(out.find(c.head), std::string::npos) << out;
    EXPECT_NE(out.find("Approximation on [-1,eps] U [eps,1] with eps = "), std::string::npos);
    EXPECT_NE(out.find("Maximum error | R(x) - sgn(x) | <= Delta = "), std::string::npos);
    EXPECT_NE(out.find(c.tail), std::string::npos) << out;
  }
}

// Columns (colour 0, spin 0) and (colour 1, spin 3) of the propagator of a
// point source through the action's qprop, against the same columns of
// the free overlap propagator.
TEST_F(HtActions, FreePropagatorIsTheOverlapOfTheHtKernel) {
  const double over_mass = 1.4, m = 0.1, lo = 0.2, hi = 3;
  const struct {
    const char* key;
    bool zolo;
    int degree;
    double b5, c5;
  } cases[] = {{kEo, true, 4, 1.5, 0.5}, {kUnprec, true, 5, 1.5, 0.5}, {kEo, false, 3, 1, 0},
               {kUnprec, true, 4, 1, 1}};
  const LatticePropagator src = pointSource();
  for (const auto& c : cases) {
    const std::string what = std::string(c.key) + " degree " + std::to_string(c.degree);
    const PartialFraction R = partialFraction(c.zolo, c.zolo ? lo : 0, hi, c.degree);
    const LatticePropagator expected = freeMomentumPropagator(
        [&](const double p[4]) { return freeHtOverlap(p, over_mass, m, c.b5, c.c5, R); });
    auto S = action5D(htGroup(c.key, over_mass, m, c.degree,
                              c.zolo ? kernelOf(c.b5, c.c5) : "",
                              c.zolo ? zolotarevOn(lo, hi) : ""));
    std::unique_ptr<Veltra::SystemSolver<LatticeFermion>> Q;
    statestest::coutOf([&] {
      Q.reset(S->qprop(stateOf(*S, unit), invertParam(cgGroup(1e-11, 1000))));
    });
    for (const auto& column : {std::array<int, 2>{0, 0}, std::array<int, 2>{1, 3}}) {
      LatticeFermion chi, psi = ZAM::zero, want;
      Veltra::PropToFerm(src, chi, column[0], column[1]);
      Veltra::PropToFerm(expected, want, column[0], column[1]);
      statestest::coutOf([&] { EXPECT_TRUE((*Q)(psi, chi).converged) << what; });
      EXPECT_LE(linoptest::maxDiff(psi, want, ZAM::all), 1e-8) << what;
      EXPECT_GT(linoptest::maxDiff(want, LatticeFermion(ZAM::zero), ZAM::all), 0.01) << what;
    }
  }
}

TEST_F(HtActions, EvenOddAndUnpreconditionedGiveOnePropagator) {
  const std::string kernel = kernelOf(1.5, 0.5), approximation = zolotarevOn(0.2, 3);
  auto E = action5D(htGroup(kEo, 1.4, 0.1, 3, kernel, approximation));
  auto U = action5D(htGroup(kUnprec, 1.4, 0.1, 3, kernel, approximation));
  ZAM::XMLBufferWriter we, wu;
  const LatticePropagator qe = propagator(*E, hot, pointSource(), 1e-10, we);
  const LatticePropagator qu = propagator(*U, hot, pointSource(), 1e-10, wu);
  EXPECT_LE(maxDiff(qe, qu), 1e-7);
  EXPECT_GT(maxDiff(qu, LatticePropagator(ZAM::zero)), 0.01);
  for (ZAM::XMLBufferWriter* w : {&we, &wu}) {
    const std::vector<Qprop> records = qpropRecords(*w);
    ASSERT_EQ(records.size(), 12u);
    for (const Qprop& r : records) {
      EXPECT_GT(r.resid, 0.0) << r.color << " " << r.spin;
      EXPECT_LE(r.resid, 1e-7) << r.color << " " << r.spin;
      EXPECT_GT(r.n_count, 0);
    }
  }
}

}  // namespace
