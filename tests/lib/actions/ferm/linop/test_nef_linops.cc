// What the NEF-type operators (NEF with constant and with per-slice
// coefficients, overlap domain wall) are checked for together, on a 4^3 x
// 8 lattice on 1, 2 and 4 processes:
//  - each even-odd operator's full form unprecLinOp is its
//    unpreconditioned operator, both signs;
//  - every operator's MINUS is the adjoint of its PLUS;
//  - Dminus is 1 - c5[s] D_W (D_W^dag for MINUS), against the
//    four-dimensional Wilson operator, the same in every operator that has
//    the same coefficient, per slice where the coefficients vary;
//  - gauge covariance: M[U^g] (g psi) = g M[U] psi;
//  - the same numbers on every process count.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <vector>

#include "nef_operators_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::rb;

namespace {

// Each row pairs an even-odd operator with an unpreconditioned one built from the same mass, N5
// and coefficients, and relDiff gets no subset, so both checkerboards must agree. N5 = 2 is the
// edge case in which the two neighbours of a slice in the fifth direction are the same slice.
TEST_F(NEFOperators, EvenOddFullOperatorIsTheUnpreconditionedOne) {
  for (double m : {0.1, 0.0, -1.0})
    for (int n5 : {2, 5}) {
      const Coeffs b5 = variedB5(n5), c5 = variedC5(n5);
      // The rows own their operators, which are freed at the end of each (m, N5) pass. The scalars
      // 1.4 and 0.35 of the constant NEF row are matched on the unpreconditioned side by arrays
      // holding N5 copies of them.
      const struct {
        const char* name;
        std::unique_ptr<EONEFLIKE> E;
        std::unique_ptr<ArrayOp> U;
      } rows[] = {{"general NEF", std::unique_ptr<EONEFLIKE>(gen(m, b5, c5)),
                   std::unique_ptr<ArrayOp>(unnef(m, b5, c5))},
                  {"constant NEF", std::unique_ptr<EONEFLIKE>(eonef(m, 1.4, 0.35, n5)),
                   std::unique_ptr<ArrayOp>(unnef(m, Coeffs(n5, 1.4), Coeffs(n5, 0.35)))},
                  {"overlap DWF", std::unique_ptr<EONEFLIKE>(eoovdw(m, n5)),
                   std::unique_ptr<ArrayOp>(unovdw(m, n5))}};
      const Fields psi = randomFields(n5, 61);
      for (const auto& r : rows)
        for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
          Fields x, y;
          r.E->unprecLinOp(x, psi, isign);
          (*r.U)(y, psi, isign);
          EXPECT_LE(relDiff(x, y), 1e-14) << r.name << " m " << m << " N5 " << n5 << " isign "
                                          << isign;
        }
    }
}

// Called directly, the even-odd operators are Schur complements, so the full form needs its own
// check at the end. Each temporary unique_ptr lives until its statement ends, which keeps the
// operator alive during the call.
TEST_F(NEFOperators, EveryMinusIsTheAdjointOfItsPlus) {
  const Coeffs b5 = variedB5(kN5), c5 = variedC5(kN5);
  for (double m : {0.0, 0.2}) {
    expectAdjoint(*std::unique_ptr<EOGEN>(gen(m, b5, c5)), a, b, "general NEF");
    expectAdjoint(*std::unique_ptr<EONEF>(eonef(m, 1.4, 0.35)), a, b, "constant NEF");
    expectAdjoint(*std::unique_ptr<EOOVDW>(eoovdw(m)), a, b, "even-odd overlap DWF");
    expectAdjoint(*std::unique_ptr<UNNEF>(unnef(m, b5, c5)), a, b, "unpreconditioned NEF");
    expectAdjoint(*std::unique_ptr<UNOVDW>(unovdw(m)), a, b, "unpreconditioned overlap DWF");
    Fields x, y;
    const std::unique_ptr<EOGEN> G(gen(m, b5, c5));
    // With x = M b and y = M^dag a, <a, M b> must be the complex conjugate of <b, M^dag a>. No
    // subset is given, because the full form acts on both checkerboards.
    G->unprecLinOp(x, b, PLUS);
    G->unprecLinOp(y, a, MINUS);
    EXPECT_LE(relDist(inner(a, x), std::conj(inner(b, y))), 1e-13) << "full general NEF";
  }
}

TEST_F(NEFOperators, DminusIsOneMinusC5TimesTheWilsonOperator) {
  // The Wilson operator takes the domain-wall height as a negative mass, while the
  // five-dimensional constructors take +kOverMass. The signs must stay opposite for both sides to
  // contain the same D_W.
  const Veltra::UnprecWilsonLinOp Dw(state, real(-kOverMass));
  const ZAM::LatticeFermion psi = a[0];
  const Coeffs b5 = variedB5(kN5), c5 = variedC5(kN5);
  const std::unique_ptr<EOGEN> G(gen(0.1, b5, c5));
  const std::unique_ptr<UNNEF> U(unnef(0.1, b5, c5));
  const std::unique_ptr<EOGEN> Gc(gen(0.1, Coeffs(kN5, 1.4), Coeffs(kN5, 0.35)));
  const std::unique_ptr<EONEF> C(eonef(0.1, 1.4, 0.35));
  const std::unique_ptr<EOOVDW> O(eoovdw(0.1));
  const std::unique_ptr<UNOVDW> Ou(unovdw(0.1));
  for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
    ZAM::LatticeFermion Dwpsi, want, got;
    // Dminus takes a four-dimensional field and the slice as an argument, so one D_W psi per sign
    // serves all slices. For MINUS this is D_W^dag psi, and as c5 is real the same formula gives
    // the adjoint.
    Dw(Dwpsi, psi, isign);
    for (int s = 0; s < kN5; ++s) {
      want = psi - real(c5[s]) * Dwpsi;
      G->Dminus(got, psi, isign, s);
      EXPECT_LE(linoptest::maxDiff(got, want) / linoptest::maxAbs(want), 1e-14)
          << "general, slice " << s;
      U->Dminus(got, psi, isign, s);
      EXPECT_LE(linoptest::maxDiff(got, want) / linoptest::maxAbs(want), 1e-14)
          << "unpreconditioned, slice " << s;
    }
    // The two kinds of operator are reached through different base classes, so each row sets
    // exactly one of eo and un, and the null test below picks the call. For overlap domain wall c5
    // is 1, which makes the expected field psi - D_W psi.
    const struct {
      const char* name;
      const Veltra::EvenOddPrecDWLikeLinOpBaseArray<ZAM::LatticeFermion, Veltra::LinkFields,
                                                    Veltra::LinkFields>* eo;
      const Veltra::UnprecDWLikeLinOpBaseArray<ZAM::LatticeFermion, Veltra::LinkFields,
                                               Veltra::LinkFields>* un;
      double c5;
    } rows[] = {{"general with constant arrays", Gc.get(), nullptr, 0.35},
                {"constant", C.get(), nullptr, 0.35},
                {"even-odd overlap DWF", O.get(), nullptr, 1.0},
                {"unpreconditioned overlap DWF", nullptr, Ou.get(), 1.0}};
    for (const auto& r : rows)
      for (int s : {0, kN5 - 1}) {
        want = psi - real(r.c5) * Dwpsi;
        if (r.eo)
          r.eo->Dminus(got, psi, isign, s);
        else
          r.un->Dminus(got, psi, isign, s);
        EXPECT_LE(linoptest::maxDiff(got, want) / linoptest::maxAbs(want), 1e-14)
            << r.name << ", slice " << s << " isign " << isign;
      }
    // The general and the constant operators give the same field.
    ZAM::LatticeFermion g, c;
    // Equal coefficients given as an array or as a scalar must lead to identical numbers, hence a
    // comparison without tolerance.
    Gc->Dminus(g, psi, isign, 1);
    C->Dminus(c, psi, isign, 1);
    EXPECT_TRUE(linoptest::sameSites(g, c, ZAM::all));
  }
}

TEST_F(NEFOperators, GaugeCovariance) {
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(811);
  const State moved = antiperiodicState(gaugetest::gaugeTransformed(u, g));
  // The links have no fifth coordinate, so the same g(x) multiplies every slice.
  auto moveFields = [&](Fields& f) {
    for (int k = 0; k < f.size(); ++k) f[k] = gaugetest::gaugeTransformed(f[k], g);
  };
  Fields ga = a;
  moveFields(ga);
  const Coeffs b5 = variedB5(kN5), c5 = variedC5(kN5);
  // The two classes order their arguments differently: the mass comes before the coefficient
  // arrays in EOGEN and after them in UNNEF.
  const EOGEN E(state, real(kOverMass), real(0.2), reals(b5), reals(c5), kN5);
  const EOGEN Eg(moved, real(kOverMass), real(0.2), reals(b5), reals(c5), kN5);
  const UNNEF U(state, real(kOverMass), reals(b5), reals(c5), real(0.2), kN5);
  const UNNEF Ug(moved, real(kOverMass), reals(b5), reals(c5), real(0.2), kN5);
  for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
    Fields s, sg, y, yg;
    E(s, a, isign);
    Eg(sg, ga, isign);
    U(y, a, isign);
    Ug(yg, ga, isign);
    // s and y become g M[U] psi only here, after both operators have run on the original source;
    // sg and yg already hold M[U^g] (g psi).
    moveFields(s);
    moveFields(y);
    // The Schur complement lives on rb[1], so only that checkerboard is compared.
    EXPECT_LE(relDiff(sg, s, rb[1]), 1e-13);
    EXPECT_LE(relDiff(yg, y), 1e-13);
  }
}

// Values of one process; every process count must give them to 1e-12.
TEST_F(NEFOperators, SameNumbersOnEveryProcessCount) {
  const Coeffs b5 = variedB5(kN5), c5 = variedC5(kN5);
  Fields x;
  std::vector<Cd> got;
  (*std::unique_ptr<EOGEN>(gen(0.1, b5, c5)))(x, b, PLUS);
  // The order of these entries must match the rows of want. Even-odd results are summed over rb[1]
  // only, the unpreconditioned ones over the whole lattice.
  got.push_back(inner(a, x, rb[1]));
  (*std::unique_ptr<EONEF>(eonef(0.1, 1.4, 0.35)))(x, b, MINUS);
  got.push_back(inner(a, x, rb[1]));
  (*std::unique_ptr<EOOVDW>(eoovdw(0.1)))(x, b, PLUS);
  got.push_back(inner(a, x, rb[1]));
  (*std::unique_ptr<UNNEF>(unnef(0.1, b5, c5)))(x, b, MINUS);
  got.push_back(inner(a, x));
  (*std::unique_ptr<UNOVDW>(unovdw(0.1)))(x, b, PLUS);
  got.push_back(inner(a, x));
  // These values belong to the fixture's fields and the coefficients used above; changing any of
  // those needs new numbers.
  const Cd want[] = {Cd(358.32764150699694, 601.69409960979146),
                     Cd(1650.1186696283185, 1487.951533447248),
                     Cd(301.73531380048348, 203.57163137023022),
                     Cd(-94.027534879956022, 1078.9013131938104),
                     Cd(-147.74488061861052, -845.15218495657371)};
  // A failure prints 17 significant digits, enough to recover each double exactly.
  for (std::size_t k = 0; k < got.size(); ++k)
    EXPECT_LE(relDist(got[k], want[k]), 1e-12)
        << "row " << k << ": " << std::setprecision(17) << got[k];
}

}  // namespace
