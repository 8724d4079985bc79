// What the even-odd continued-fraction operators (the operator and its
// Pauli-Villars partner) are checked for, on the 4^3 x 8 fixture of the
// domain-wall operators on 1, 2 and 4 processes:
//  - the full operator is the chain written independently from the
//    four-dimensional Wilson operator D_W (UnprecWilsonLinOp at mass
//    -OverMass) and whole-field gamma_5 products, for odd and even degrees,
//    N5 = 1 and the Pauli-Villars chain; an even N5 warns and builds;
//  - it is hermitian (full operator, Schur complement and blocks), and the
//    fused Schur complement is its blocks' A_oo - D_oe A_ee^-1 D_eo;
//  - the exact inverse of the diagonal block;
//  - the forces against finite differences;
//  - gauge covariance M[U^g] (g psi) = g M[U] psi;
//  - the same numbers on every process count.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <string>
#include <vector>

#include "actions/ferm/linop/eoprec_ovlap_contfrac5d_linop_array_w.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "dwf_operators_test_util.h"
#include "solver_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::rb;

namespace {

typedef Veltra::ContFrac5DLinOpBody Body;
typedef Veltra::ZAMEvenOddPrecOvlapContFrac5DLinOpArray CF;
typedef Veltra::EvenOddPrecOvlapContFrac5DPVLinOpArray PV;
typedef std::vector<double> Coeffs;

// A row of the tables: quark mass, N5, isLastZeroP, Pauli-Villars.
struct Case {
  double m;
  int n5;
  bool lastZero, pv;
  std::string name() const {
    return std::string(pv ? "PV" : "CF") + " m " + std::to_string(m) + " N5 " +
           std::to_string(n5) + (lastZero ? " last zero" : "");
  }
};
const Case kCases[] = {{0.1, 5, false, false}, {0.0, 7, true, false}, {-0.3, 3, false, false},
                       {0.2, 1, false, false}, {0.1, 5, false, true}, {0.3, 7, true, true}};

constexpr double kScale = 0.5;
constexpr double kHeight = 1.8;  // OverMass, as the fixture's kOverMass

// Couplings and weights that differ from slice to slice (N5 up to 7);
// beta's last entry is not 0, so that isLastZeroP alone removes the
// hopping term of the last slice.
Coeffs alphas(int n5) {
  const double v[] = {0.9, 1.3, 0.7, 1.1, 0.6, 1.2};
  return Coeffs(v, v + (n5 > 0 ? n5 - 1 : 0));
}
Coeffs betas(int n5) {
  const double v[] = {1.2, 0.8, 1.5, 0.6, 1.1, 0.9, 0.4};
  return Coeffs(v, v + n5);
}

ZAM::multi1d<ZAM::Real> reals(const Coeffs& v) {
  ZAM::multi1d<ZAM::Real> r(static_cast<int>(v.size()));
  for (int s = 0; s < r.size(); ++s) r[s] = v[s];
  return r;
}

class ContFracOperators : public DWFOperators {
 protected:
  Body* make(const Case& c, State s) const {
    if (c.pv)
      return new PV(s, real(c.m), real(kOverMass), c.n5, real(kScale), reals(alphas(c.n5)),
                    reals(betas(c.n5)), c.lastZero);
    return new CF(s, real(c.m), real(kOverMass), c.n5, real(kScale), reals(alphas(c.n5)),
                  reals(betas(c.n5)), c.lastZero);
  }
  Body* make(const Case& c) const { return make(c, state); }
};

// The operator of case c, slice by slice from D_W: bt_s g5 D_W psi_s (the
// hopping part left out on a slice without it), the couplings alpha to the
// neighbours and the mass term (1 + m)/(1 - m) g5 on the last slice; the
// Pauli-Villars chain ends at slice N5-2 and its last slice is psi.
Fields reference(const Veltra::UnprecWilsonLinOp& Dw, const Case& c, const Fields& psi) {
  const int n = c.n5;
  const Coeffs al = alphas(n), be = betas(n);
  const ZAM::GammaConst<ZAM::Ns, 15> g5;
  Fields chi(n);
  ZAM::LatticeFermion Dpsi;
  for (int s = 0; s < n; ++s) {
    if (c.pv && s == n - 1) {
      chi[s] = psi[s];
      continue;
    }
    const double bt = be[s] * (s % 2 == 0 ? 1 : -1) * kScale;
    const bool hopped = !(s == n - 1 && c.lastZero);
    if (hopped) {
      Dw(Dpsi, psi[s], PLUS);
      chi[s] = real(bt) * (g5 * Dpsi);
    } else {
      chi[s] = real(bt * (4 - kHeight)) * (g5 * psi[s]);
    }
    if (s == n - 1) chi[s] += real((1 + c.m) / (1 - c.m)) * (g5 * psi[s]);
    const int chainEnd = c.pv ? n - 2 : n - 1;
    if (s > 0) chi[s] += real(al[s - 1]) * psi[s - 1];
    if (s < chainEnd) chi[s] += real(al[s]) * psi[s + 1];
  }
  return chi;
}

// chi = A_oo psi - D_oe A_ee^-1 D_eo psi on the odd sites, from the blocks.
Fields schurFromBlocks(const Body& M, const Fields& psi) {
  Fields t1, t2, t3, chi;
  M.evenOddLinOp(t1, psi, PLUS);
  M.evenEvenInvLinOp(t2, t1, PLUS);
  M.oddEvenLinOp(t3, t2, PLUS);
  M.oddOddLinOp(chi, psi, PLUS);
  for (int s = 0; s < chi.size(); ++s) chi[s][rb[1]] = chi[s] - t3[s];
  return chi;
}

TEST_F(ContFracOperators, FullOperatorIsTheChainOfWilsonOperators) {
  const Veltra::UnprecWilsonLinOp Dw(state, real(-kOverMass));
  for (const Case& c : kCases) {
    const std::unique_ptr<Body> M(make(c));
    const Fields psi = randomFields(c.n5, 41);
    const Fields want = reference(Dw, c, psi);
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      Fields got;
      M->unprecLinOp(got, psi, isign);
      EXPECT_LE(relDiff(got, want), 1e-14) << c.name() << " isign " << isign;
    }
  }
}

// An even N5 ends the sign alternation on +: the operator warns and is
// built all the same.
TEST_F(ContFracOperators, EvenN5WarnsAndBuilds) {
  const Veltra::UnprecWilsonLinOp Dw(state, real(-kOverMass));
  for (const Case& c : {Case{0.1, 4, false, false}, Case{0.1, 6, true, true}}) {
    std::unique_ptr<Body> M;
    const std::string err = solvertest::cerrOf([&] { M.reset(make(c)); });
    if (ZAM::Layout::primaryNode()) {
      EXPECT_EQ(err, "Something is wrong. At the end of this loop Hsign should be -ve\n")
          << c.name();
    }
    const Fields psi = randomFields(c.n5, 45);
    Fields got;
    M->unprecLinOp(got, psi, PLUS);
    EXPECT_LE(relDiff(got, reference(Dw, c, psi)), 1e-14) << c.name();
  }
}

TEST_F(ContFracOperators, HermitianWithTheSchurComplementOfItsBlocks) {
  for (const Case& c : kCases) {
    const std::unique_ptr<Body> M(make(c));
    const Fields x = randomFields(c.n5, 51), y = randomFields(c.n5, 52);
    Fields Sx, Sy, Fx, Fy;
    (*M)(Sy, y, PLUS);
    (*M)(Sx, x, MINUS);
    EXPECT_LE(relDist(inner(x, Sy, rb[1]), std::conj(inner(y, Sx, rb[1]))), 1e-13) << c.name();
    EXPECT_LE(relDiff(Sy, schurFromBlocks(*M, y), rb[1]), 1e-13) << c.name();
    M->unprecLinOp(Fy, y, PLUS);
    M->unprecLinOp(Fx, x, PLUS);
    EXPECT_LE(relDist(inner(x, Fy), std::conj(inner(y, Fx))), 1e-13) << c.name();
    expectBlockAdjoints(*M, x, y, c.name());
    expectExactDiagonalInverse(*M, c.n5, c.name());
  }
}

TEST_F(ContFracOperators, ForcesAreTheDerivativesOfTheAction) {
  for (const Case& c : {kCases[1], kCases[2], kCases[5]})
    expectEvenOddForces(
        antiperiodicCreator(), u, [&](State s) -> DiffArrayOp* { return make(c, s); },
        randomFields(c.n5, 61), randomFields(c.n5, 62), c.name());
}

TEST_F(ContFracOperators, GaugeCovariance) {
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(811);
  const State moved = antiperiodicState(gaugetest::gaugeTransformed(u, g));
  auto moveFields = [&](Fields& f) {
    for (int k = 0; k < f.size(); ++k) f[k] = gaugetest::gaugeTransformed(f[k], g);
  };
  for (const Case& c : {kCases[0], kCases[5]}) {
    const std::unique_ptr<Body> M(make(c)), Mg(make(c, moved));
    Fields x = randomFields(c.n5, 71), gx = x;
    moveFields(gx);
    Fields s, sg, y, yg;
    (*M)(s, x, PLUS);
    (*Mg)(sg, gx, PLUS);
    M->unprecLinOp(y, x, PLUS);
    Mg->unprecLinOp(yg, gx, PLUS);
    moveFields(s);
    moveFields(y);
    EXPECT_LE(relDiff(sg, s, rb[1]), 1e-13) << c.name();
    EXPECT_LE(relDiff(yg, y), 1e-13) << c.name();
  }
}

// Values of one process; every process count must give them to 1e-12.
TEST_F(ContFracOperators, SameNumbersOnEveryProcessCount) {
  std::vector<Cd> got;
  for (const Case& c : {kCases[1], kCases[4]}) {
    const std::unique_ptr<Body> M(make(c));
    const Fields x = randomFields(c.n5, 81), y = randomFields(c.n5, 82);
    Fields z;
    (*M)(z, y, PLUS);
    got.push_back(inner(x, z, rb[1]));
    M->unprecLinOp(z, y, PLUS);
    got.push_back(inner(x, z));
  }
  const Cd want[] = {Cd(-135.71955846734446, 80.112044139635032),
                     Cd(112.2767242843251, -504.39488820484905),
                     Cd(-41.657705412656625, -59.481446584906323),
                     Cd(654.00679058175751, -830.86187286523239)};
  for (std::size_t k = 0; k < got.size(); ++k)
    EXPECT_LE(relDist(got[k], want[k]), 1e-12)
        << "row " << k << ": " << std::setprecision(17) << got[k];
}

}  // namespace
