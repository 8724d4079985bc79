// The eigenspectrum drivers on a 2^4 weak field, on 1, 2 and 4 processes,
// against a dense diagonalisation of the same operator assembled in the
// test from its applications (eig_test_util.h):
//  - EigSpecRitzKS on M^dag M: the 8 lowest eigenvalues are the squares of
//    the 8 smallest |eigenvalues| of H = gamma5 M (H^2 = M^dag M), the
//    vectors are orthonormal to 1e-10 and meet the gradient tolerance;
//  - EigSpecRitzCG on M^dag M: the same for the 4 lowest, one by one;
//  - the five-dimensional forms on a two-slice operator, whose spectrum is
//    that of M^dag M joined to that of M^dag M + c;
//  - the XML groups of both drivers.
#include <gtest/gtest.h>

#include <string>

#include "eig_test_util.h"
#include "meas/eig/eig_spec.h"

using namespace eigtest;
using ZAM::multi1d;
using ZAM::multi2d;
using ZAM::Real;

namespace {

struct EigSpec : public ::testing::Test {
  EigSpec() { gaugetest::ensureLayout(2, 2, 2, 2); }
};

// The squares of the eigenvalues of H, ascending: the spectrum of M^dag M.
const std::vector<double>& squaredSpectrum(const Wilson& w) {
  static std::vector<double> sq;
  if (sq.empty()) {
    for (double l : spectrumOfH(w)) sq.push_back(l * l);
    std::sort(sq.begin(), sq.end());
  }
  return sq;
}

// The tolerances of the Kalkreuter-Simma runs; the one-by-one driver, which
// resolves the weak field's near-degenerate pairs (split by about 3e-5)
// only slowly, is asked for kLoose.
const double kMass = -0.3, kRsdR = 1e-8, kRsdA = 1e-8, kLoose = 1e-4;

double tolerance(double lambda, double rsd = kRsdR) {
  return std::max(rsd, rsd * std::fabs(lambda));
}

void expectOrthonormal(const multi1d<ZAM::LatticeFermion>& v, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j)
      EXPECT_NEAR(std::abs(linoptest::inner(v[i], v[j]) - Cd(i == j)), 0, 1e-10) << i << " " << j;
}

TEST_F(EigSpec, KalkreuterSimmaFindsTheLowestEigenpairsOfMdagM) {
  const Wilson w(kMass);
  const std::vector<double>& dense = squaredSpectrum(w);
  const int n_eig = 8, n_dummy = 2;
  multi1d<Real> lambda(n_eig + n_dummy);
  for (int i = 0; i < lambda.size(); ++i) lambda[i] = Real(1.0);
  multi1d<ZAM::LatticeFermion> psi = noise(n_eig + n_dummy, 500);
  int n_cg_tot = 0, n_KS = 0, n_jacob = 0;
  ZAM::XMLBufferWriter xml;
  Veltra::EigSpecRitzKS(*w.MdagM, lambda, psi, n_eig, n_dummy, 5, 1, 50, 100, Real(0.1), 5000,
                        Real(kRsdR), Real(kRsdA), Real(1e-12), true, n_cg_tot, n_KS, n_jacob, xml);
  for (int i = 0; i < n_eig; ++i) {
    const double l = value(lambda[i]);
    EXPECT_NEAR(l, dense[i], tolerance(l)) << i;
    EXPECT_LE(residual(*w.MdagM, psi[i], l), tolerance(l)) << i;
  }
  for (int i = n_eig; i < lambda.size(); ++i) EXPECT_EQ(value(lambda[i]), 1.0);
  expectOrthonormal(psi, n_eig);
  EXPECT_GE(n_KS, 1);
  if (!ZAM::Layout::primaryNode()) return;  // the XML text is the primary node's
  const std::string out = xml.str();
  for (const char* tag : {"<EigSpecRitzKS>", "<KS_iter>", "<ev>", "<final_grad>", "<n_jacob>"})
    EXPECT_NE(out.find(tag), std::string::npos) << tag;
  EXPECT_NE(out.find("<final_n_jacob>"), std::string::npos);
  EXPECT_NE(out.find("<n_KS>" + std::to_string(n_KS) + "</n_KS>"), std::string::npos);
}

TEST_F(EigSpec, OneByOneDriverFindsTheLowestEigenpairs) {
  const Wilson w(kMass);
  const std::vector<double>& dense = squaredSpectrum(w);
  const int n_eig = 4;
  multi1d<Real> lambda(n_eig);
  multi1d<ZAM::LatticeFermion> psi = noise(n_eig, 600);
  int n_cg_tot = 0;
  ZAM::XMLBufferWriter xml;
  Veltra::EigSpecRitzCG(*w.MdagM, lambda, psi, n_eig, 10, 1, 5000, Real(kLoose), Real(kLoose),
                        Real(1e-12), true, n_cg_tot, xml);
  for (int i = 0; i < n_eig; ++i) {
    const double l = value(lambda[i]);
    EXPECT_NEAR(l, dense[i], tolerance(l, kLoose)) << i;
    EXPECT_LE(residual(*w.MdagM, psi[i], l), tolerance(l, kLoose)) << i;
  }
  expectOrthonormal(psi, n_eig);
  if (!ZAM::Layout::primaryNode()) return;  // the XML text is the primary node's
  const std::string out = xml.str();
  for (const char* tag : {"<EigSpecRitzCG>", "<eval1>", "<eval4>", "<eValues>", "<lambda>"})
    EXPECT_NE(out.find(tag), std::string::npos) << tag;
  EXPECT_NE(out.find("<n_cg_tot>" + std::to_string(n_cg_tot) + "</n_cg_tot>"), std::string::npos);
}

TEST_F(EigSpec, KalkreuterSimmaWithOneVectorIsTheOneByOneDriver) {
  const Wilson w(kMass);
  multi1d<Real> lambda(1);
  multi1d<ZAM::LatticeFermion> psi = noise(1, 700);
  int n_cg_tot = -1, n_KS = -7, n_jacob = -9;
  ZAM::XMLBufferWriter xml;
  Veltra::EigSpecRitzKS(*w.MdagM, lambda, psi, 1, 0, 10, 1, 50, 100, Real(0.1), 5000, Real(kLoose),
                        Real(kLoose), Real(1e-12), false, n_cg_tot, n_KS, n_jacob, xml);
  EXPECT_NEAR(value(lambda[0]), squaredSpectrum(w)[0], tolerance(value(lambda[0]), kLoose));
  EXPECT_GT(n_cg_tot, 0);
  EXPECT_EQ(n_KS, -7);
  EXPECT_EQ(n_jacob, -9);
  if (!ZAM::Layout::primaryNode()) return;
  EXPECT_NE(xml.str().find("<EigSpecRitzCG>"), std::string::npos);
  EXPECT_EQ(xml.str().find("EigSpecRitzKS"), std::string::npos);
}

TEST_F(EigSpec, ArrayFormsSolveTheJoinedSpectrum) {
  const Wilson w(kMass);
  const double shift = 0.05;
  std::vector<double> joined = squaredSpectrum(w);
  for (double l : squaredSpectrum(w)) joined.push_back(l + shift);
  std::sort(joined.begin(), joined.end());
  const TwoSlices A(w.MdagM, shift);
  for (bool ks : {true, false}) {
    const int n_eig = ks ? 6 : 3, n = ks ? n_eig + 2 : n_eig;
    multi1d<Real> lambda(n);
    for (int i = 0; i < n; ++i) lambda[i] = Real(1.0);
    multi2d<ZAM::LatticeFermion> psi(n, 2);
    for (int i = 0; i < n; ++i)
      for (int s = 0; s < 2; ++s) psi(i, s) = linoptest::randomFermion(800 + 2 * i + s);
    int n_cg_tot = 0, n_KS = 0, n_jacob = 0;
    ZAM::XMLBufferWriter xml;
    if (ks)
      Veltra::EigSpecRitzKS(A, lambda, psi, n_eig, 2, 5, 1, 50, 100, Real(0.1), 5000, Real(kRsdR),
                            Real(kRsdA), Real(1e-12), true, n_cg_tot, n_KS, n_jacob, xml);
    else
      Veltra::EigSpecRitzCG(A, lambda, psi, n_eig, 10, 1, 5000, Real(kLoose), Real(kLoose),
                            Real(1e-12), false, n_cg_tot, xml);
    for (int i = 0; i < n_eig; ++i) {
      const double l = value(lambda[i]);
      const double tol = tolerance(l, ks ? kRsdR : kLoose);
      EXPECT_NEAR(l, joined[i], tol) << ks << " " << i;
      multi1d<ZAM::LatticeFermion> v = psi[i], Av(2);
      A(Av, v, Veltra::PLUS);
      double r2 = 0, n2 = 0;
      for (int s = 0; s < 2; ++s) {
        Av[s] -= ZAM::Real(l) * v[s];
        r2 += std::pow(linoptest::norm(Av[s]), 2);
        n2 += std::pow(linoptest::norm(v[s]), 2);
      }
      EXPECT_LE(std::sqrt(r2), tol) << ks << " " << i;
      EXPECT_NEAR(n2, 1.0, 1e-10);
    }
  }
}

}  // namespace
