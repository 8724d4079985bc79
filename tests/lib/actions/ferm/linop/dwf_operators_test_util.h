// The fixture of the domain-wall operator tests on a 4^3 x 8 lattice: a
// random gauge field, a state antiperiodic in time, random five-dimensional
// fields of N5 = 4 slices, and the even-odd and unpreconditioned Shamir
// operators made from them (WilsonMass 1.8 unless a test asks otherwise).
#ifndef VELTRA_TESTS_DWF_OPERATORS_TEST_UTIL_H
#define VELTRA_TESTS_DWF_OPERATORS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "actions/ferm/linop/eoprec_dwf_linop_array_w.h"
#include "actions/ferm/linop/unprec_dwf_linop_array_w.h"
#include "dwf_linops_test_util.h"

namespace dwftest {

typedef Veltra::EvenOddPrecDWLinOpArray EODWF;
typedef Veltra::UnprecDWLinOpArray UNDWF;
typedef Veltra::Handle<const ArrayOp> ArrayHandle;

// A row of the operator tables: quark mass, N5 and whether the links are
// anisotropic (t_dir 3, xi_0 2, nu 0.7).
struct Case {
  double m;
  int n5;
  bool anisotropic;
  Veltra::AnisoParam_t aniso() const {
    return anisotropic ? linoptest::aniso(3, 2.0, 0.7) : Veltra::AnisoParam_t();
  }
};

class DWFOperators : public ::testing::Test, public Lattice {
 protected:
  static constexpr int kN5 = 4;
  static constexpr double kOverMass = 1.8;
  Gauge u = statestest::randomGauge(703);
  State state = antiperiodicState(u);
  Fields a = randomFields(kN5, 21), b = randomFields(kN5, 22);

  EODWF* eo(double m, int n5 = kN5, const Veltra::AnisoParam_t& r = Veltra::AnisoParam_t(),
            double wm = kOverMass) const {
    return new EODWF(state, real(wm), real(m), n5, r);
  }
  UNDWF* un(double m, int n5 = kN5, const Veltra::AnisoParam_t& r = Veltra::AnisoParam_t(),
            double wm = kOverMass) const {
    return new UNDWF(state, real(wm), real(m), n5, r);
  }
};

// The exact diagonal inverse of an even-odd operator M of n5 slices:
// applyDiagInv then applyDiag, and the reverse, give psi back to 1e-13 on
// rb[cb], for both signs and both checkerboards; rb[1 - cb] of the output
// keeps what it held; the inverse is not the identity.
template <class Op>
void expectExactDiagonalInverse(const Op& M, int n5, const std::string& what) {
  const Fields psi = randomFields(n5, 31);
  for (Veltra::PlusMinus isign : {Veltra::PLUS, Veltra::MINUS})
    for (int cb = 0; cb < 2; ++cb) {
      const Fields before = randomFields(n5, 32);
      Fields x = before, y = before, xx = before, yy = before;
      M.applyDiagInv(x, psi, isign, cb);
      M.applyDiag(xx, x, isign, cb);
      M.applyDiag(y, psi, isign, cb);
      M.applyDiagInv(yy, y, isign, cb);
      const std::string at =
          what + " isign " + std::to_string(isign) + " cb " + std::to_string(cb);
      EXPECT_LE(relDiff(xx, psi, ZAM::rb[cb]), 1e-13) << at;
      EXPECT_LE(relDiff(yy, psi, ZAM::rb[cb]), 1e-13) << at;
      EXPECT_TRUE(sameSites(x, before, ZAM::rb[1 - cb])) << at;
      EXPECT_TRUE(sameSites(y, before, ZAM::rb[1 - cb])) << at;
      EXPECT_GT(maxDiff(x, psi, ZAM::rb[cb]), 0.05) << at;
    }
}

// Every block of an even-odd operator: a block B from checkerboard `from`
// to `to` and B' from `to` to `from` give <a_to, B(PLUS) b_from> = conj
// <b_from, B'(MINUS) a_to> to 1e-13 (the numbers of size above 1).
typedef Veltra::EvenOddPrecLinearOperatorArray<ZAM::LatticeFermion, Veltra::LinkFields,
                                               Veltra::LinkFields>
    EvenOddArrayOp;
inline void expectBlockAdjoints(const EvenOddArrayOp& M, const Fields& a, const Fields& b,
                                const std::string& what) {
  typedef void (EvenOddArrayOp::*Block)(Fields&, const Fields&, Veltra::PlusMinus) const;
  const struct {
    const char* name;
    Block plus, minus;
    int to, from;
  } pairs[] = {
      {"evenEven", &EvenOddArrayOp::evenEvenLinOp, &EvenOddArrayOp::evenEvenLinOp, 0, 0},
      {"oddOdd", &EvenOddArrayOp::oddOddLinOp, &EvenOddArrayOp::oddOddLinOp, 1, 1},
      {"evenEvenInv", &EvenOddArrayOp::evenEvenInvLinOp, &EvenOddArrayOp::evenEvenInvLinOp, 0,
       0},
      {"evenOdd", &EvenOddArrayOp::evenOddLinOp, &EvenOddArrayOp::oddEvenLinOp, 0, 1},
      {"oddEven", &EvenOddArrayOp::oddEvenLinOp, &EvenOddArrayOp::evenOddLinOp, 1, 0}};
  for (const auto& p : pairs) {
    Fields Bb, Ba;
    (M.*p.plus)(Bb, b, Veltra::PLUS);
    (M.*p.minus)(Ba, a, Veltra::MINUS);
    const Cd lhs = inner(a, Bb, ZAM::rb[p.to]), rhs = std::conj(inner(b, Ba, ZAM::rb[p.from]));
    EXPECT_LE(relDist(lhs, rhs), 1e-13) << p.name << " " << what;
    EXPECT_GT(std::abs(lhs), 1.0) << p.name << " " << what;
  }
}

// The forces of the even-odd operator make(state) builds, against finite
// differences of chi^dag M psi (expectArrayForce): the Schur complement's
// (deriv, on the odd sites) and the full operator's (derivUnprecLinOp);
// and its diagonal block forces are Nd zero fields.
inline void expectEvenOddForces(const Creator& c, const Gauge& u,
                                const std::function<DiffArrayOp*(State)>& make, const Fields& a,
                                const Fields& b, const std::string& what) {
  expectArrayForce(
      c, u, make, a, b, what + " Schur complement",
      [](const DiffArrayOp& M, Fields& out, const Fields& in) { M(out, in, Veltra::PLUS); },
      [](const DiffArrayOp& M, Veltra::LinkFields& F, const Fields& x, const Fields& y,
         Veltra::PlusMinus isign) { M.deriv(F, x, y, isign); },
      ZAM::rb[1]);
  expectArrayForce(
      c, u, make, a, b, what + " full operator",
      [](const DiffArrayOp& M, Fields& out, const Fields& in) {
        dynamic_cast<const EvenOddArrayOp&>(M).unprecLinOp(out, in, Veltra::PLUS);
      },
      [](const DiffArrayOp& M, Veltra::LinkFields& F, const Fields& x, const Fields& y,
         Veltra::PlusMinus isign) {
        dynamic_cast<const EvenOddArrayOp&>(M).derivUnprecLinOp(F, x, y, isign);
      });
  const std::unique_ptr<DiffArrayOp> op(make(State((*c)(u))));
  const EvenOddArrayOp& M = dynamic_cast<const EvenOddArrayOp&>(*op);
  for (Veltra::PlusMinus isign : {Veltra::PLUS, Veltra::MINUS}) {
    Gauge fe, fo;
    M.derivEvenEvenLinOp(fe, a, b, isign);
    M.derivOddOddLinOp(fo, a, b, isign);
    ASSERT_EQ(fe.size(), ZAM::Nd);
    ASSERT_EQ(fo.size(), ZAM::Nd);
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      EXPECT_EQ(gaugetest::toDouble(ZAM::norm2(fe[mu])), 0.0) << what;
      EXPECT_EQ(gaugetest::toDouble(ZAM::norm2(fo[mu])), 0.0) << what;
    }
  }
}

}  // namespace dwftest

#endif
