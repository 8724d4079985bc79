// The clover field strength and the clover term on a 4^3 x 8 lattice, on
// 1, 2 and 4 processes:
//  - field strength: zero on the unit field; antihermitian; the sum of the
//    four leaves written out link by link; gauge covariant;
//  - the term: on the unit field every block is (4 + Mass) 1 and ln det is
//    12 ln(4 + Mass) a site; the stored blocks are the formula diagMass -
//    sum c Gamma F; the anisotropic coefficients; A^-1 A = 1; the log
//    determinant against Gaussian elimination of every site matrix (the
//    same number on every process count); triacntr against the spin
//    traces of the site matrices; gauge covariance; copies; the XML form;
//    every site loop against the portable one;
//  - the forces: deriv and derivTrLn against finite differences, and their
//    stated properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "clover_test_util.h"
#include "zam_xmlio.h"

using namespace linoptest;
using namespace clovertest;
using statestest::sameBits;
using Veltra::MINUS;
using Veltra::PLUS;
using Veltra::ZAMCloverTerm;
using ZAM::LatticeColorMatrix;
using ZAM::LatticeFermion;
using ZAM::rb;

namespace {

class Clover : public ::testing::Test, public Lattice {
 protected:
  Gauge u = nearUnitGauge(601, 0.6);
  LatticeFermion a = randomFermion(21), b = randomFermion(22);

  ZAMCloverTerm term(const State& s, const Veltra::CloverFermActParams& p) const {
    ZAMCloverTerm t;
    t.create(s, p);
    return t;
  }
};

double maxDiffM(const LatticeColorMatrix& x, const LatticeColorMatrix& y) {
  return statestest::maxDiff(x, y);
}

// ---- Field strength ---------------------------------------------------------------------
TEST_F(Clover, FieldStrengthOfTheUnitFieldIsZero) {
  ZAM::multi1d<LatticeColorMatrix> f(2);
  Veltra::mesField(f, statestest::unitGauge());
  ASSERT_EQ(f.size(), 6);
  const LatticeColorMatrix z = ZAM::zero;
  for (int p = 0; p < 6; ++p) EXPECT_EQ(maxDiffM(f[p], z), 0.0) << p;
}

// F = (Q - Q^dag) / 8 with Q the four leaves, each written out here from
// the links; the output array comes back with six fields in plane order.
TEST_F(Clover, FieldStrengthIsTheSumOfTheFourLeaves) {
  using ZAM::BACKWARD;
  using ZAM::FORWARD;
  using ZAM::shift;
  ZAM::multi1d<LatticeColorMatrix> f(9);
  Veltra::mesField(f, u);
  ASSERT_EQ(f.size(), 6);
  int p = 0;
  for (int mu = 0; mu < 3; ++mu)
    for (int nu = mu + 1; nu < 4; ++nu, ++p) {
      auto at = [&](const LatticeColorMatrix& x, int s_mu, int s_nu) {
        LatticeColorMatrix y = x;
        for (int k = 0; k < std::abs(s_mu); ++k) y = shift(y, s_mu > 0 ? FORWARD : BACKWARD, mu);
        for (int k = 0; k < std::abs(s_nu); ++k) y = shift(y, s_nu > 0 ? FORWARD : BACKWARD, nu);
        return y;
      };
      const LatticeColorMatrix &U = u[mu], &V = u[nu];
      LatticeColorMatrix Q = U * at(V, 1, 0) * adj(at(U, 0, 1)) * adj(V);
      Q += V * adj(at(U, -1, 1)) * adj(at(V, -1, 0)) * at(U, -1, 0);
      Q += adj(at(U, -1, 0)) * adj(at(V, -1, -1)) * at(U, -1, -1) * at(V, 0, -1);
      Q += adj(at(V, 0, -1)) * at(U, 0, -1) * at(V, 1, -1) * adj(U);
      const LatticeColorMatrix F = ZAM::Real(0.125) * (Q - adj(Q));
      EXPECT_LE(maxDiffM(f[p], F), 1e-15) << mu << nu;
      // Exactly antihermitian, with a trace that is kept.
      const LatticeColorMatrix minusAdj = ZAM::Real(-1) * adj(f[p]);
      EXPECT_EQ(maxDiffM(f[p], minusAdj), 0.0);
      EXPECT_GT(maxDiffM(f[p], ZAM::LatticeColorMatrix(ZAM::zero)), 0.01);
    }
  double trace = 0;
  for (int q = 0; q < 6; ++q)
    trace += std::fabs(gaugetest::toDouble(ZAM::sum(ZAM::imag(ZAM::trace(f[q] * f[q] * f[q])))));
  EXPECT_GT(trace, 0.0);
}

// F[U^g](x) = g(x) F[U](x) g(x)^dag.
TEST_F(Clover, FieldStrengthIsGaugeCovariant) {
  const LatticeColorMatrix g = randomTransformation(77);
  ZAM::multi1d<LatticeColorMatrix> f, fg;
  Veltra::mesField(f, u);
  Veltra::mesField(fg, transformed(u, g));
  for (int p = 0; p < 6; ++p) {
    const LatticeColorMatrix want = g * f[p] * adj(g);
    EXPECT_LE(maxDiffM(fg[p], want), 1e-14) << p;
  }
}

// ---- The term -----------------------------------------------------------------------------
TEST_F(Clover, UnitFieldBlocksAndLogDeterminant) {
  for (double mass : {0.0, 0.25, -0.5}) {
    ZAMCloverTerm A = term(periodicState(statestest::unitGauge()), params(mass, 1.7));
    const double f = 4 + mass;
    ZAMCloverTerm inv = A;
    inv.choles(1);
    double worst = 0, worstInv = 0;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      const bool odd = i > rb[0].end();
      for (int bl = 0; bl < 2; ++bl) {
        for (int k = 0; k < 6; ++k) {
          worst = std::max(worst, std::fabs(A.block(i).diag[bl][k] - f));
          const double want = odd ? 1 / f : f;
          worstInv = std::max(worstInv, std::fabs(inv.block(i).diag[bl][k] - want) / want);
        }
        for (int k = 0; k < 15; ++k)
          for (int r = 0; r < 2; ++r)
            worst = std::max({worst, std::fabs(A.block(i).offd[bl][k][r]),
                              std::fabs(inv.block(i).offd[bl][k][r])});
      }
    }
    EXPECT_EQ(gaugetest::globalMax(worst), 0.0) << mass;
    EXPECT_LE(gaugetest::globalMax(worstInv), 1e-15) << mass;
    const double half = ZAM::Layout::vol() / 2;
    EXPECT_LE(std::fabs(inv.cholesDet(1) - half * 12 * std::log(f)), 1e-12 * half) << mass;
  }
}

// The blocks are the formula diagMass - sum c_{mu nu} Gamma(2^mu + 2^nu)
// F_{mu nu}, isotropic and anisotropic (c_T on the planes holding t_dir).
TEST_F(Clover, BlocksAreTheCloverFormula) {
  struct Case {
    Veltra::CloverFermActParams p;
    double diagMass;
  };
  const std::vector<Case> cases = {
      {params(0.1, 1.3), 4.1},
      {anisoParams(-0.2, 1.1, 0.7, aniso(3, 2.0, 1.0)), 2.5 - 0.2},
      {anisoParams(0.3, 0.9, 1.4, aniso(1, 1.5, 0.8)), 1 + 3 * 0.8 / 1.5 + 0.3}};
  for (const Case& c : cases) {
    const ZAMCloverTerm A = term(antiperiodicState(u), c.p);
    LatticeFermion x = a;
    A.apply(x, b, PLUS, 0);
    A.apply(x, b, MINUS, 1);
    const LatticeFermion want = formulaApply(A, c.diagMass, b);
    EXPECT_LE(maxDiff(x, want), 1e-14);
    EXPECT_GT(maxDiff(x, ZAM::Real(c.diagMass) * b), 1e-3);
  }
}

// clovCoeffR is stored times 1 / (2 xi_0), clovCoeffT times 1/2, and the
// plane coefficient follows t_dir only when anisotropic.
TEST_F(Clover, AnisotropicCoefficients) {
  const State s = periodicState(u);
  const ZAMCloverTerm an = term(s, anisoParams(0.0, 2.0, 3.0, aniso(3, 2.0, 1.0)));
  EXPECT_EQ(gaugetest::toDouble(an.getCloverCoeff(1, 3)), 1.5);
  EXPECT_EQ(gaugetest::toDouble(an.getCloverCoeff(3, 0)), 1.5);
  EXPECT_EQ(gaugetest::toDouble(an.getCloverCoeff(0, 2)), 0.5);
  Veltra::CloverFermActParams iso = anisoParams(0.0, 2.0, 3.0, aniso(3, 2.0, 1.0));
  iso.anisoParam = Veltra::AnisoParam_t();
  const ZAMCloverTerm is = term(s, iso);
  for (int mu = 0; mu < 4; ++mu)
    for (int nu = 0; nu < 4; ++nu) {
      if (mu == nu) continue;
      EXPECT_EQ(gaugetest::toDouble(is.getCloverCoeff(mu, nu)), 1.0);
    }
  // diagMass 2.5 + Mass with xi_0 = 2, nu = 1, seen on the unit field.
  const ZAMCloverTerm unit =
      term(periodicState(statestest::unitGauge()), anisoParams(0.5, 1.0, 1.0, aniso(3, 2.0, 1.0)));
  EXPECT_EQ(unit.block(0).diag[1][4], 3.0);
}

// A^-1 A psi = psi on the inverted checkerboard; apply and choles leave the
// other one alone; PLUS and MINUS are the same.
TEST_F(Clover, InverseTimesTermIsOne) {
  const ZAMCloverTerm A = term(antiperiodicState(statestest::randomGauge(602)), params(0.2, 1.0));
  for (int cb = 0; cb < 2; ++cb) {
    ZAMCloverTerm inv = A;
    inv.choles(cb);
    LatticeFermion x = a, y = a, z = a;
    A.apply(x, b, PLUS, cb);
    A.apply(z, b, MINUS, cb);
    EXPECT_TRUE(sameSites(x, z, rb[cb]));
    inv.apply(y, x, PLUS, cb);
    EXPECT_LE(maxDiff(y, b, rb[cb]), 1e-13 * maxAbs(b));
    EXPECT_TRUE(sameSites(x, a, rb[1 - cb]));
    EXPECT_TRUE(sameSites(y, a, rb[1 - cb]));
    // The other checkerboard's blocks are still those of A.
    LatticeFermion w = a;
    inv.apply(w, b, PLUS, 1 - cb);
    A.apply(z, b, PLUS, 1 - cb);
    EXPECT_TRUE(sameSites(w, z, rb[1 - cb]));
  }
}

// ln det A over a checkerboard is the sum of the logarithms of the site
// determinants, here by Gaussian elimination: the same number on 1, 2 and
// 4 processes to rounding.
TEST_F(Clover, LogDeterminantAgainstEliminationOfEverySite) {
  const ZAMCloverTerm A = term(antiperiodicState(statestest::randomGauge(603)), params(0.4, 1.2));
  for (int cb = 0; cb < 2; ++cb) {
    ZAMCloverTerm inv = A;
    inv.choles(cb);
    std::vector<double> ref(1, 0.0);
    long double local = 0;
    for (int i = rb[cb].start(); i <= rb[cb].end(); ++i) local += logDet(siteMatrix(A.block(i)));
    ref[0] = static_cast<double>(local);
    ZAM::Internal::globalSumArray(ref.data(), 1);
    const double got = inv.cholesDet(cb);
    EXPECT_LE(std::fabs(got - ref[0]), 1e-13 * std::fabs(ref[0])) << got << " vs " << ref[0];
    EXPECT_GT(std::fabs(ref[0]), 10.0);
  }
}

// Gamma(n)_st, read off the products of the data-parallel layer.
std::array<std::array<Cd, 4>, 4> gammaMatrix(int n) {
  std::array<std::array<Cd, 4>, 4> g;
  for (int t = 0; t < 4; ++t) {
    LatticeFermion e = ZAM::zero;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) words(e, i)[6 * t] = 1;
    const LatticeFermion ge = ZAM::Gamma(n) * e;
    for (int s = 0; s < 4; ++s) g[s][t] = Cd(words(ge, 0)[6 * s], words(ge, 0)[6 * s + 1]);
  }
  return g;
}

// triacntr: Tr_spin[Gamma(mat) X] for the plane products and the transposed
// spin trace for mat 0, from the site matrices; zero off the checkerboard.
TEST_F(Clover, TriacntrIsTheSpinTraceOfTheBlocks) {
  ZAMCloverTerm A = term(antiperiodicState(statestest::randomGauge(604)), params(0.3, 1.1));
  A.choles(1);
  for (int mat : {0, 3, 5, 6, 9, 10, 12}) {
    const auto g = gammaMatrix(mat);
    for (int cb = 0; cb < 2; ++cb) {
      LatticeColorMatrix B = gaugetest::fieldFrom(5, gaugetest::randomSU3);
      A.triacntr(B, mat, cb);
      double worst = 0, size = 0;
      for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
        const M12 x = siteMatrix(A.block(i));
        const bool on = i >= rb[cb].start() && i <= rb[cb].end();
        for (int ca = 0; ca < 3; ++ca)
          for (int cc = 0; cc < 3; ++cc) {
            Cd want = 0;
            if (on)
              for (int s = 0; s < 4; ++s)
                for (int t = 0; t < 4; ++t) {
                  if (mat == 0)
                    want += s == t ? x[3 * s + cc][3 * s + ca] : Cd(0);
                  else
                    want += g[s][t] * x[3 * t + ca][3 * s + cc];
                }
            const M3 got = gaugetest::at(B, i);
            const Cd z(double(got(ca, cc).real()), double(got(ca, cc).imag()));
            worst = std::max(worst, std::abs(z - want));
            size = std::max(size, std::abs(want));
          }
      }
      EXPECT_LE(gaugetest::globalMax(worst), 1e-15) << mat << " cb " << cb;
      EXPECT_GT(gaugetest::globalMax(size), 1e-3) << mat;
    }
  }
}

// A[U^g] (g psi) = g (A[U] psi).
TEST_F(Clover, TermIsGaugeCovariant) {
  const LatticeColorMatrix g = randomTransformation(78);
  const Gauge v = statestest::randomGauge(605);
  const ZAMCloverTerm A = term(antiperiodicState(v), params(0.1, 1.4));
  const ZAMCloverTerm Ag = term(antiperiodicState(transformed(v, g)), params(0.1, 1.4));
  LatticeFermion x, y;
  A(x, b, PLUS);
  Ag(y, transformed(g, b), PLUS);
  EXPECT_LE(maxDiff(y, transformed(g, x)), 1e-13);
}

// A copy is independent: inverting it leaves the original's blocks alone.
TEST_F(Clover, CopiesAreIndependent) {
  const ZAMCloverTerm A = term(periodicState(u), params(0.1, 1.0));
  ZAMCloverTerm B = A;
  B.choles(0);
  LatticeFermion x = a, y = a;
  A.apply(x, b, PLUS, 0);
  const ZAMCloverTerm C = term(periodicState(u), params(0.1, 1.0));
  C.apply(y, b, PLUS, 0);
  EXPECT_TRUE(sameSites(x, y, rb[0]));
  EXPECT_TRUE(sameBits(A.getU(), u));
}

// The XML of one site's blocks: 12 Diag and 30 Offd elements, block then
// column, each with the attributes block and col in that order, holding
// the values (15 digits). Only the primary node writes, so the values are
// those of its block; the reader hands them to every node.
TEST_F(Clover, BlockXML) {
  const ZAMCloverTerm A = term(periodicState(u), params(0.1, 1.0));
  const Veltra::PrimitiveClovTriang& t = A.block(3);
  const bool primary = statestest::primary();
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "Site");
  Veltra::write(xml, "Clov", t);
  ZAM::pop(xml);
  const std::string text = xml.str();
  std::istringstream is(text);
  ZAM::XMLReader r(is);
  EXPECT_EQ(r.count("/Site/Clov/PrimClovTriang/Diag/elem"), 12);
  EXPECT_EQ(r.count("/Site/Clov/PrimClovTriang/Offd/elem"), 30);
  EXPECT_EQ(r.count("/Site/Clov/PrimClovTriang/*"), 2);
  // Attributes in the order block, col (the writer spaces them out).
  if (primary) {
    EXPECT_TRUE(std::regex_search(text, std::regex("<Diag>\\s*<elem +block=\"0\" +col=\"0\">")));
    EXPECT_TRUE(std::regex_search(text, std::regex("<elem +block=\"1\" +col=\"14\">\\s*<re>")));
  }
  for (int bl = 0; bl < 2; ++bl) {
    for (int col = 0; col < 6; ++col) {
      double d;
      ZAM::read(r, "/Site/Clov/PrimClovTriang/Diag/elem[@block=" + std::to_string(bl) +
                       " and @col=" + std::to_string(col) + "]", d);
      if (!primary) continue;
      EXPECT_NEAR(d, t.diag[bl][col], 1e-14 * std::fabs(d));
    }
    for (int col = 0; col < 15; ++col) {
      const std::string e = "/Site/Clov/PrimClovTriang/Offd/elem[@block=" + std::to_string(bl) +
                            " and @col=" + std::to_string(col) + "]/";
      double re, im;
      ZAM::read(r, e + "re", re);
      ZAM::read(r, e + "im", im);
      if (!primary) continue;
      EXPECT_NEAR(re, t.offd[bl][col][0], 1e-14);
      EXPECT_NEAR(im, t.offd[bl][col][1], 1e-14);
    }
  }
}

// Every site loop agrees with the portable one, for the application, the
// fused addition and the in-place forms.
TEST_F(Clover, SiteLoopsAgreeWithThePortableLoop) {
  ZAMCloverTerm A = term(antiperiodicState(statestest::randomGauge(606)), params(0.2, 1.3));
  ZAMCloverTerm inv = A;
  inv.choles(0);
  auto run = [&](int path) {
    std::array<LatticeFermion, 4> r = {a, a, b, a};
    withPath(path, [&] {
      for (int cb = 0; cb < 2; ++cb) {
        A.apply(r[0], b, PLUS, cb);
        A.applyAdd(r[1], b, a, -0.37, cb);
        A.applyAdd(r[2], b, r[2], 0.25, cb);  // acc is the output
      }
      r[3] = b;
      inv.apply(r[3], r[3], PLUS, 0);  // in place
    });
    return r;
  };
  const std::array<LatticeFermion, 4> want = run(WFM_PATH_PORTABLE);
  ASSERT_GE(availablePaths().size(), 1u);
  for (int path : availablePaths())
    for (int k = 0; k < 4; ++k) {
      const std::array<LatticeFermion, 4> got = run(path);
      EXPECT_LE(maxDiff(got[k], want[k]), 1e-14 * maxAbs(want[k])) << wfm_path_name(path) << k;
      EXPECT_GT(maxAbs(want[k]), 1.0);
    }
  // The fused form is the application followed by the scaled addition.
  LatticeFermion x = a, y = a;
  for (int cb = 0; cb < 2; ++cb) {
    A.apply(x, b, PLUS, cb);
    A.applyAdd(y, b, a, -0.37, cb);
  }
  const LatticeFermion sum = x + ZAM::Real(-0.37) * a;
  EXPECT_LE(maxDiff(y, sum), 1e-14 * maxAbs(sum));
}

// The blocked application is applyAdd word for word, its blocks handed on
// in site order and covering the checkerboard once, for blocks of one
// site, of lengths that leave a shorter last block and of the longest
// length: written in place (acc the output) or, with no output field, into
// a buffer that leaves acc as it was.
TEST_F(Clover, BlockedApplicationIsApplyAddBitForBit) {
  const ZAMCloverTerm A = term(antiperiodicState(statestest::randomGauge(606)), params(0.2, 1.3));
  ASSERT_TRUE(A.bcLeavesFermions());
  // Copies each block's output into `got`, checking that it follows the
  // block before.
  struct Collect : ZAMCloverTerm::BlockStep {
    explicit Collect(int first) : next(first) {}
    void operator()(int begin, int end, const double* out) override {
      EXPECT_EQ(begin, next);
      EXPECT_LT(begin, end);
      next = end;
      std::copy(out, out + 24L * (end - begin), words(got, begin));
    }
    LatticeFermion got = ZAM::zero;
    int next;
  };
  for (int cb = 0; cb < 2; ++cb)
    for (int sites : {1, 7, 37, ZAMCloverTerm::kBlockSites}) {
      LatticeFermion want = a;
      A.applyAdd(want, b, want, -0.25, cb);
      LatticeFermion inPlace = a, acc = a;
      Collect written(rb[cb].start()), buffered(rb[cb].start());
      A.applyAddInBlocks(&inPlace, b, inPlace, -0.25, cb, written, sites);
      A.applyAddInBlocks(nullptr, b, acc, -0.25, cb, buffered, sites);
      EXPECT_EQ(written.next, rb[cb].end() + 1) << sites;
      EXPECT_EQ(buffered.next, rb[cb].end() + 1) << sites;
      EXPECT_TRUE(sameSites(inPlace, want, ZAM::all)) << cb << " " << sites;
      EXPECT_TRUE(sameSites(written.got, want, rb[cb])) << cb << " " << sites;
      EXPECT_TRUE(sameSites(buffered.got, want, rb[cb])) << cb << " " << sites;
      EXPECT_TRUE(sameSites(acc, a, ZAM::all)) << cb << " " << sites;
    }
  // A boundary condition that sets fermion sites is the application's
  // own business, which no block step sees.
  const Creator sf = schroedingerCreator();
  EXPECT_FALSE(term(State((*sf)(u)), params(0.2, 1.3)).bcLeavesFermions());
}

// ---- Forces -------------------------------------------------------------------------------
class CloverForce : public Clover {
 protected:
  Creator c = antiperiodicCreator();
  const Gauge X = statestest::matrixField(923);

  ZAMCloverTerm termOn(const Gauge& v, const Veltra::CloverFermActParams& p) const {
    return term(State((*c)(v)), p);
  }
};

// d/dh chi^dag A_cb(U + h X U) psi = pairing(F_plus) + conj(pairing(F_minus)).
TEST_F(CloverForce, DerivMatchesFiniteDifference) {
  const Veltra::CloverFermActParams p = anisoParams(0.1, 1.3, 0.8, aniso(3, 1.5, 1.0));
  const State s0((*c)(u));
  const ZAMCloverTerm A = term(s0, p);
  for (int cb = 0; cb < 2; ++cb) {
    const Cd fd = derivative([&](double h) {
      const ZAMCloverTerm Ah = termOn(statestest::leftPerturbed(u, X, h), p);
      LatticeFermion x = ZAM::zero;
      Ah.apply(x, b, PLUS, cb);
      return inner(a, x, rb[cb]);
    });
    Gauge Fp, Fm;
    A.deriv(Fp, a, b, PLUS, cb);
    A.deriv(Fm, b, a, MINUS, cb);
    const Cd an = pairing(X, s0->getLinks(), Fp) + std::conj(pairing(X, s0->getLinks(), Fm));
    EXPECT_LE(relDist(an, fd), 1e-9) << cb << ": " << an << " vs " << fd;
    EXPECT_GT(std::abs(fd), 0.1);
  }
}

// d/dh ln det A_cb = 2 Re pairing(derivTrLn).
TEST_F(CloverForce, DerivTrLnMatchesFiniteDifference) {
  const Veltra::CloverFermActParams p = params(0.1, 1.3);
  for (int cb = 0; cb < 2; ++cb) {
    const double fd = statestest::derivative(
        [&](double h) {
          ZAMCloverTerm Ah = termOn(statestest::leftPerturbed(u, X, h), p);
          Ah.choles(cb);
          return Ah.cholesDet(cb);
        },
        1e-3);
    const State s0((*c)(u));
    ZAMCloverTerm inv = term(s0, p);
    inv.choles(cb);
    Gauge F;
    inv.derivTrLn(F, PLUS, cb);
    const double an = 2 * pairing(X, s0->getLinks(), F).real();
    EXPECT_LE(std::fabs(an - fd), 1e-8 * std::fabs(fd)) << cb << ": " << an << " vs " << fd;
    EXPECT_GT(std::fabs(fd), 0.01);
  }
}

// PLUS and MINUS agree, both checkerboards add up, any array comes back
// with 4 fields, zero vectors and the unit field give zero, and the links
// a boundary condition fixes get no force.
TEST_F(CloverForce, ForceProperties) {
  const ZAMCloverTerm A = term(periodicState(u), params(0.1, 1.2));
  Gauge Fp(2), Fm(7), F0(7), F1(2), F;
  A.deriv(Fp, a, b, PLUS, 0);
  A.deriv(Fm, a, b, MINUS, 0);
  A.deriv(F1, a, b, PLUS, 1);
  ASSERT_EQ(Fp.size(), 4);
  ASSERT_EQ(Fm.size(), 4);
  ASSERT_EQ(F1.size(), 4);
  EXPECT_TRUE(sameBits(Fp, Fm));
  A.deriv(F, a, b, MINUS);
  Gauge sum(4);
  for (int mu = 0; mu < 4; ++mu) sum[mu] = Fp[mu] + F1[mu];
  EXPECT_TRUE(sameBits(F, sum));
  const LatticeFermion z = ZAM::zero;
  A.deriv(F0, z, b, PLUS, 0);
  ASSERT_EQ(F0.size(), 4);
  const Gauge zero = [] {
    Gauge g(4);
    for (int mu = 0; mu < 4; ++mu) g[mu] = ZAM::zero;
    return g;
  }();
  EXPECT_TRUE(sameBits(F0, zero));
  ZAMCloverTerm unit = term(periodicState(statestest::unitGauge()), params(0.1, 1.2));
  unit.choles(0);
  Gauge T(7);
  unit.derivTrLn(T, PLUS, 0);
  EXPECT_TRUE(sameBits(T, zero));

  const State sf((*schroedingerCreator())(u));
  ZAMCloverTerm S = term(sf, params(0.1, 1.2));
  Gauge G;
  S.deriv(G, a, b, PLUS);
  Gauge H = G;
  sf->getBC().zero(H);
  EXPECT_TRUE(sameBits(G, H));
  EXPECT_GT(statestest::maxDiff(G, zero), 0.1);
  S.choles(1);
  S.derivTrLn(G, PLUS, 1);
  H = G;
  sf->getBC().zero(H);
  EXPECT_TRUE(sameBits(G, H));
}

}  // namespace
