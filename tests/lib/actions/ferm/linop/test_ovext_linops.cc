// The ovext operators, even-odd EvenOddPrecOvExtLinOpArray and
// unpreconditioned UnprecOvExtLinOpArray, on the domain-wall operators'
// fixture (a 4^3 x 8 lattice, a random gauge field, antiperiodic in time),
// on 1, 2 and 4 processes, for a table of coefficient sets: the
// unpreconditioned operator against the matrix written slice by slice from
// the four-dimensional Wilson operator D_W; MINUS is the adjoint of PLUS
// for both operators and every block; the exact inverse of the diagonal
// block; the full operator of the even-odd blocks and the fused Schur
// complement against the unpreconditioned operator and the Schur
// complement made from the blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/ferm/linop/eoprec_ovext_linop_array_w.h"
#include "actions/ferm/linop/unprec_ovext_linop_array_w.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "nef_operators_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;
using ZAM::rb;

namespace {

// One coefficient set of the operators.
struct OvExtCase {
  const char* name;
  double coeffP;
  Coeffs resP, rootQ, beta;
  double overMass, mass, b5, c5;
  int poles() const { return static_cast<int>(resP.size()); }
  int n5() const { return 2 * poles() + 1; }
};

const std::vector<OvExtCase>& cases() {
  static const std::vector<OvExtCase> c = {
      {"two poles, Moebius kernel", 0.3, {0.4, 0.15}, {0.2, 1.3}, {0.9, 1.7}, 1.8, 0.1, 1.2, 0.4},
      {"three poles, Wilson kernel", 0.0, {0.25, 0.5, 0.05}, {0.03, 0.4, 2.5}, {1, 1, 1}, 1.5,
       0.0, 1.0, 1.0},
      {"one pole, Shamir kernel", 1.1, {0.7}, {0.6}, {2.2}, 1.2, -0.3, 1.0, 0.0}};
  return c;
}

class OvExtOperators : public NEFOperators {
 protected:
  Veltra::EvenOddPrecOvExtLinOpArray* eo(const OvExtCase& c) const {
    return new Veltra::EvenOddPrecOvExtLinOpArray(state, c.poles(), real(c.coeffP), reals(c.resP),
                                                  reals(c.rootQ), reals(c.beta), real(c.overMass),
                                                  real(c.mass), real(c.b5), real(c.c5));
  }
  Veltra::UnprecOvExtLinOpArray* un(const OvExtCase& c) const {
    return new Veltra::UnprecOvExtLinOpArray(state, c.poles(), real(c.coeffP), reals(c.resP),
                                             reals(c.rootQ), reals(c.beta), real(c.overMass),
                                             real(c.mass), real(c.b5), real(c.c5));
  }
};

// The ovext matrix written from its definition, with D_num = (b5 + c5) D_W
// and D_den = 2 + (b5 - c5) D_W.
Fields referenceOvExt(const Veltra::UnprecWilsonLinOp& Dw, const OvExtCase& c, const Fields& psi) {
  const int n = psi.size(), L = n - 1;
  const double q = (1 + c.mass) / (1 - c.mass), bp = c.b5 + c.c5, bm = c.b5 - c.c5;
  Fields Dnum(n), Dden(n), chi(n);
  for (int s = 0; s < n; ++s) {
    LatticeFermion t;
    Dw(t, psi[s], PLUS);
    Dnum[s] = real(bp) * t;
    Dden[s] = real(2.0) * psi[s] + real(bm) * t;
  }
  chi[L] = ZAM::Gamma(15) * LatticeFermion(real(q) * Dden[L] + real(c.coeffP) * Dnum[L]);
  for (int p = 0; p < c.poles(); ++p) {
    const double sp = std::sqrt(c.rootQ[p] * c.beta[p]), rp = std::sqrt(c.resP[p] * c.beta[p]);
    chi[2 * p] = real(-1.0) * (ZAM::Gamma(15) * Dnum[2 * p]) + real(sp) * Dden[2 * p + 1];
    chi[2 * p + 1] = real(sp) * Dden[2 * p] +
                     real(c.beta[p]) * (ZAM::Gamma(15) * Dnum[2 * p + 1]) + real(rp) * Dden[L];
    chi[L] -= real(rp) * Dden[2 * p + 1];
  }
  return chi;
}

TEST_F(OvExtOperators, UnpreconditionedOperatorIsTheOvExtMatrix) {
  for (const OvExtCase& c : cases()) {
    const std::unique_ptr<Veltra::UnprecOvExtLinOpArray> M(un(c));
    ASSERT_EQ(M->size(), c.n5()) << c.name;
    const Veltra::UnprecWilsonLinOp Dw(state, real(-c.overMass));
    const Fields psi = randomFields(c.n5(), 41);
    Fields chi;
    (*M)(chi, psi, PLUS);
    EXPECT_LE(relDiff(chi, referenceOvExt(Dw, c, psi)), 1e-13) << c.name;
  }
}

TEST_F(OvExtOperators, MinusIsTheAdjoint) {
  for (const OvExtCase& c : cases()) {
    const Fields x = randomFields(c.n5(), 42), y = randomFields(c.n5(), 43);
    const std::unique_ptr<Veltra::UnprecOvExtLinOpArray> U(un(c));
    const std::unique_ptr<Veltra::EvenOddPrecOvExtLinOpArray> E(eo(c));
    expectAdjoint(*U, x, y, std::string(c.name) + " unpreconditioned");
    expectAdjoint(*E, x, y, std::string(c.name) + " Schur complement");
    expectBlockAdjoints(*E, x, y, c.name);
  }
}

TEST_F(OvExtOperators, DiagonalBlockHasAnExactInverse) {
  for (const OvExtCase& c : cases()) {
    const std::unique_ptr<Veltra::EvenOddPrecOvExtLinOpArray> E(eo(c));
    expectExactDiagonalInverse(*E, c.n5(), c.name);
  }
}

TEST_F(OvExtOperators, EvenOddBlocksMakeTheUnpreconditionedOperator) {
  for (const OvExtCase& c : cases()) {
    const std::unique_ptr<Veltra::UnprecOvExtLinOpArray> U(un(c));
    const std::unique_ptr<Veltra::EvenOddPrecOvExtLinOpArray> E(eo(c));
    const Fields psi = randomFields(c.n5(), 44);
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      const std::string what = std::string(c.name) + " isign " + std::to_string(isign);
      Fields full, unprec, schur, fromBlocks;
      E->unprecLinOp(full, psi, isign);
      (*U)(unprec, psi, isign);
      EXPECT_LE(relDiff(full, unprec), 1e-13) << what;
      (*E)(schur, psi, isign);
      Veltra::linop_detail::schurComplement(*E, fromBlocks, psi, isign);
      EXPECT_LE(relDiff(schur, fromBlocks, rb[1]), 1e-13) << what;
    }
  }
}

}  // namespace
