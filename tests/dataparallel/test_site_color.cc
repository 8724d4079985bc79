// Colour algebra at a site, against explicit index sums in std::complex:
// products with every adjoint form (also through the spin level), traces,
// epsilon contractions, inner and outer products, colour peek and poke.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "site_test_util.h"
#include "zam_types.h"

using namespace ZAM;
using namespace sitetest;

namespace {

// CM and CV are the bare colour level, while the Subtype_t names below are whole sites with a spin
// level around it. A USite reaches its CM through one elem(), and a PSite through elem(s, t).
typedef PColorMatrix<RComplex<double>, 3> CM;
typedef PColorVector<RComplex<double>, 3> CV;
typedef ColorMatrix::Subtype_t USite;
typedef Fermion::Subtype_t FSite;
typedef Propagator::Subtype_t PSite;
typedef SpinMatrix::Subtype_t SSite;

// Reference matrices are indexed row first, then column, and std::array lets them be returned and
// copied by value.
typedef std::array<std::array<Cx, 3>, 3> M3;
typedef std::array<std::array<Cx, 12>, 12> M12;

// Copies element by element without arithmetic, so a later comparison with tolerance 0.0 tests the
// library operation exactly.
M3 toM3(const CM& m) {
  M3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = cm(m, i, j);
  return r;
}
// A propagator site as a 12 x 12 matrix, index spin * 3 + colour.
M12 toM12(const PSite& p) {
  // Spin is the slow index: p.elem(2, 1) with colour (1, 0) lands in row 2 * 3 + 1 = 7, column 1 *
  // 3 + 0 = 3. With this layout a spin-colour product becomes an ordinary matrix product. The
  // loops write all 144 entries, so r needs no initial value.
  M12 r;
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) r[s * 3 + c][t * 3 + d] = cm(p.elem(s, t), c, d);
  return r;
}
// The size comes from a.size(), so one template serves both M3 and M12. Both operands must be
// square and of the same type.
template <class M>
M mul(const M& a, const M& b) {
  M r;
  const int n = int(a.size());
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      Cx s = 0;
      for (int k = 0; k < n; ++k) s += a[i][k] * b[k][j];
      r[i][j] = s;
    }
  return r;
}
// Conjugates and swaps the indices, with no rounding, so it can serve as an exact reference for
// adj.
template <class M>
M dag(const M& a) {
  M r;
  const int n = int(a.size());
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) r[i][j] = std::conj(a[j][i]);
  return r;
}
template <class M>
Cx tr(const M& a) {
  Cx s = 0;
  for (std::size_t i = 0; i < a.size(); ++i) s += a[i][i];
  return s;
}
// Returns false at the first pair outside the tolerance, so a failed expectation does not tell
// which element differed. Callers pass 1e-12 for full 12 x 12 products, whose elements each sum
// twelve terms, and 0.0 where values are just moved or change sign.
template <class M>
bool nearM(const M& a, const M& b, double tol = 1e-13) {
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a.size(); ++j)
      if (!near(a[i][j], b[i][j], tol)) return false;
  return true;
}

// Valid for indices 0 to 2. Distinct indices give a product of 2 or -2, so the division is exact:
// (0,1,2) gives (-1)(-1)(2)/2 = 1 and (1,0,2) gives (1)(-2)(1)/2 = -1. A repeated index makes one
// factor zero.
int eps(int i, int j, int k) { return (i - j) * (j - k) * (k - i) / 2; }

// quarkContractXX by its definition: Q(r, c) = sum eps(i,j,c) eps(i',j',r) A(i,i') B(j,j').
M3 quarkXX(const M3& a, const M3& b) {
  // The result's column c is contracted with the row indices of a and b, and its row r with their
  // column indices. Exchanging the two would give the transpose. For each (r, c) just four of the
  // 81 terms are nonzero, two orders of (i, j) times two of (ip, jp).
  M3 q;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      Cx s = 0;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          for (int ip = 0; ip < 3; ++ip)
            for (int jp = 0; jp < 3; ++jp)
              s += double(eps(i, j, c) * eps(ip, jp, r)) * a[i][ip] * b[j][jp];
      q[r][c] = s;
    }
  return q;
}

// Assigning zero first clears the off-diagonal elements, which the loop does not touch.
CM unitMatrix() {
  CM m = zero;
  for (int i = 0; i < 3; ++i) m.elem(i, i) = RComplex<double>(1.0, 0.0);
  return m;
}

class ColorAlgebra : public ::testing::Test {
 protected:
  // The seed is fixed and googletest builds a new fixture for each test, so every test starts from
  // the same sequence whatever the run order. Within a test, adding or moving a draw changes the
  // values of those after it.
  std::mt19937 rng{20240601};
};

}  // namespace

TEST_F(ColorAlgebra, MatrixProductsWithEveryAdjointForm) {
  for (int draw = 0; draw < 20; ++draw) {
    const CM a = randomSite<CM>(rng), b = randomSite<CM>(rng);
    const M3 A = toM3(a), B = toM3(b);
    EXPECT_TRUE(nearM(toM3(a * b), mul(A, B)));
    EXPECT_TRUE(nearM(toM3(adjMultiply(a, b)), mul(dag(A), B)));
    EXPECT_TRUE(nearM(toM3(multiplyAdj(a, b)), mul(A, dag(B))));
    // The factors keep their order: this is adj(a) adj(b), which equals adj(b a) and not adj(a b).
    EXPECT_TRUE(nearM(toM3(adjMultiplyAdj(a, b)), mul(dag(A), dag(B))));
    // The adjoint forms agree with the product of the formed adjoints.
    EXPECT_TRUE(nearM(toM3(adjMultiply(a, b)), toM3(adj(a) * b)));
    EXPECT_TRUE(nearM(toM3(adj(a)), dag(A), 0.0));
    // T and Cj are filled separately so that transposing and conjugating are each checked alone;
    // adj does both at once and could not tell which one went wrong.
    M3 T, Cj;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        T[i][j] = A[j][i];
        Cj[i][j] = std::conj(A[i][j]);
      }
    EXPECT_TRUE(nearM(toM3(transpose(a)), T, 0.0));
    EXPECT_TRUE(nearM(toM3(conj(a)), Cj, 0.0));

    const CV v = randomSite<CV>(rng);
    const CV av = a * v, adv = adjMultiply(a, v);
    for (int i = 0; i < 3; ++i) {
      // s runs along row i of A; sa runs down column i and conjugates, which is row i of the
      // adjoint.
      Cx s = 0, sa = 0;
      for (int k = 0; k < 3; ++k) {
        s += A[i][k] * cv(v, k);
        sa += std::conj(A[k][i]) * cv(v, k);
      }
      EXPECT_TRUE(near(cv(av, i), s));
      EXPECT_TRUE(near(cv(adv, i), sa));
    }
  }
}

TEST_F(ColorAlgebra, UnitaryMatrixTimesItsAdjointIsUnit) {
  // A unitary matrix from Gram-Schmidt on random rows.
  M3 R = toM3(randomSite<CM>(rng));
  // Rows before i are already orthonormal. Subtracting p times row k removes the overlap with it,
  // and p is taken from the partly reduced row i. The norm has to be computed after all
  // projections, and it must not be zero, so the rows must be linearly independent.
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < i; ++k) {
      Cx p = 0;
      for (int j = 0; j < 3; ++j) p += std::conj(R[k][j]) * R[i][j];
      for (int j = 0; j < 3; ++j) R[i][j] -= p * R[k][j];
    }
    double n = 0;
    for (int j = 0; j < 3; ++j) n += std::norm(R[i][j]);
    for (int j = 0; j < 3; ++j) R[i][j] /= std::sqrt(n);
  }
  CM u;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) u.elem(i, j) = RComplex<double>(R[i][j].real(), R[i][j].imag());
  // The first check shows that the rows are orthonormal, the second that the columns are. For a
  // square matrix one implies the other, but the two calls exercise different product routines.
  EXPECT_TRUE(nearM(toM3(multiplyAdj(u, u)), toM3(unitMatrix()), 1e-14));
  EXPECT_TRUE(nearM(toM3(adjMultiply(u, u)), toM3(unitMatrix()), 1e-14));
}

TEST_F(ColorAlgebra, ProductsThroughTheSpinLevel) {
  USite u;
  fillRandom(u, rng);
  const FSite psi = randomSite<FSite>(rng);
  const PSite p = randomSite<PSite>(rng), q = randomSite<PSite>(rng);
  const SSite sm = randomSite<SSite>(rng);
  // The elem() call steps through the spin level, where a colour matrix holds a single value.
  const M3 U = toM3(u.elem());

  // Colour matrix times fermion: the same matrix on every spin component.
  const FSite up = u * psi, aup = adjMultiply(u, psi);
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < 3; ++i) {
      Cx e = 0, ea = 0;
      for (int k = 0; k < 3; ++k) {
        e += U[i][k] * cv(psi.elem(s), k);
        ea += std::conj(U[k][i]) * cv(psi.elem(s), k);
      }
      EXPECT_TRUE(near(cv(up.elem(s), i), e));
      EXPECT_TRUE(near(cv(aup.elem(s), i), ea));
    }

  // Propagator products as 12 x 12 matrix products.
  const M12 P = toM12(p), Q = toM12(q);
  // Each element sums over the inner spin and the inner colour together, so a mix-up of spin
  // blocks would show here as well as a wrong colour product.
  EXPECT_TRUE(nearM(toM12(p * q), mul(P, Q), 1e-12));
  EXPECT_TRUE(nearM(toM12(adjMultiply(p, q)), mul(dag(P), Q), 1e-12));
  EXPECT_TRUE(nearM(toM12(multiplyAdj(p, q)), mul(P, dag(Q)), 1e-12));
  EXPECT_TRUE(nearM(toM12(adjMultiplyAdj(p, q)), mul(dag(P), dag(Q)), 1e-12));
  EXPECT_TRUE(nearM(toM12(adj(p)), dag(P), 0.0));

  // Colour matrix times propagator or spin matrix: U in every spin element.
  M12 Ublock{}, Sblock{};
  // Ublock repeats U in the four spin-diagonal blocks and relies on the zero initialisation
  // elsewhere: U[1][2] at spin 2 goes to [7][8]. Sblock spreads each spin element over a unit
  // colour matrix: sm(2, 1) goes to [6][3], [7][4] and [8][5].
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < 3; ++c)
      for (int d = 0; d < 3; ++d) {
        Ublock[s * 3 + c][s * 3 + d] = U[c][d];
        for (int t = 0; t < 4; ++t)
          Sblock[s * 3 + c][t * 3 + d] = c == d ? cx(sm.elem(s, t).elem()) : Cx(0);
      }
  EXPECT_TRUE(nearM(toM12(u * p), mul(Ublock, P), 1e-13));
  EXPECT_TRUE(nearM(toM12(p * u), mul(P, Ublock), 1e-13));
  // A factor with colour alone times one with spin alone gives a full propagator site, with
  // element U[c][d] * sm(s, t).
  const PSite us = u * sm;
  EXPECT_TRUE(nearM(toM12(us), mul(Ublock, Sblock), 1e-13));
  EXPECT_TRUE(nearM(toM12(sm * p), mul(Sblock, P), 1e-13));
}

TEST_F(ColorAlgebra, Traces) {
  const CM a = randomSite<CM>(rng), b = randomSite<CM>(rng);
  const M3 A = toM3(a), B = toM3(b);
  EXPECT_TRUE(near(cx(trace(a).elem()), tr(A)));
  EXPECT_TRUE(near(Cx(realTrace(a).elem().elem()), Cx(tr(A).real())));
  // The trace of a product does not depend on the order of the factors, so one value is held
  // against AB, BA and the trace of the formed product.
  const Cx tab = cx(traceMultiply(a, b).elem());
  EXPECT_TRUE(near(tab, tr(mul(A, B))));
  EXPECT_TRUE(near(tab, tr(mul(B, A))));
  EXPECT_TRUE(near(tab, cx(trace(a * b).elem())));
  // A colour scalar acts as a multiple of the unit matrix, so the trace is z times tr(A) on either
  // side.
  const PScalar<RComplex<double>> z(RComplex<double>(0.5, -1.25));
  EXPECT_TRUE(near(cx(traceMultiply(z, a).elem()), Cx(0.5, -1.25) * tr(A)));
  EXPECT_TRUE(near(cx(traceMultiply(a, z).elem()), Cx(0.5, -1.25) * tr(A)));

  const PSite p = randomSite<PSite>(rng), q = randomSite<PSite>(rng);
  const SSite sm = randomSite<SSite>(rng);
  const M12 P = toM12(p), Q = toM12(q);
  EXPECT_TRUE(near(cx(trace(p).elem().elem()), tr(P), 1e-12));
  EXPECT_TRUE(near(cx(traceMultiply(p, q).elem().elem()), tr(mul(P, Q)), 1e-12));
  // traceColor keeps the spin structure, traceSpin the colour structure.
  const SSite tc = traceColor(p);
  const USite ts = traceSpin(p);
  const SSite tcm = traceColorMultiply(p, q);
  const USite tsm = traceSpinMultiply(p, q);
  // The product is formed in full before the partial traces, because the index left open prevents
  // reordering the factors as in a full trace.
  const M12 PQ = mul(P, Q);
  // Equal colours, open spins: tc(0, 1) is P[0][3] + P[1][4] + P[2][5].
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t) {
      Cx e = 0, em = 0;
      for (int c = 0; c < 3; ++c) {
        e += P[s * 3 + c][t * 3 + c];
        em += PQ[s * 3 + c][t * 3 + c];
      }
      EXPECT_TRUE(near(cx(tc.elem(s, t).elem()), e));
      EXPECT_TRUE(near(cx(tcm.elem(s, t).elem()), em, 1e-12));
    }
  // Equal spins, open colours: ts(0, 1) is P[0][1] + P[3][4] + P[6][7] + P[9][10].
  for (int c = 0; c < 3; ++c)
    for (int d = 0; d < 3; ++d) {
      Cx e = 0, em = 0;
      for (int s = 0; s < 4; ++s) {
        e += P[s * 3 + c][s * 3 + d];
        em += PQ[s * 3 + c][s * 3 + d];
      }
      EXPECT_TRUE(near(cm(ts.elem(), c, d), e));
      EXPECT_TRUE(near(cm(tsm.elem(), c, d), em, 1e-12));
    }
  // The trace of a spin matrix (no colour) times a propagator.
  M12 S{};
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int c = 0; c < 3; ++c) S[s * 3 + c][t * 3 + c] = cx(sm.elem(s, t).elem());
  EXPECT_TRUE(near(cx(traceMultiply(sm, p).elem().elem()), tr(mul(S, P)), 1e-12));
  EXPECT_TRUE(near(cx(traceMultiply(p, sm).elem().elem()), tr(mul(P, S)), 1e-12));
}

TEST_F(ColorAlgebra, TimesIAndNegation) {
  const CM a = randomSite<CM>(rng);
  // Multiplying by i maps (re, im) to (-im, re), and twice gives (-re, -im). This takes swaps and
  // sign changes without rounding, so the bits can be compared.
  EXPECT_TRUE(sameBits(timesI(timesI(a)), CM(-a)));
  EXPECT_TRUE(sameBits(timesMinusI(timesI(a)), a));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(cm(timesI(a), i, j), Cx(0, 1) * cm(a, i, j));
}

TEST_F(ColorAlgebra, ColorContractOfVectors) {
  CV e[3];
  for (int i = 0; i < 3; ++i) {
    e[i] = zero;
    e[i].elem(i) = RComplex<double>(1.0, 0.0);
  }
  // On unit vectors the contraction is the sign of the index order: one exchange gives -1, a
  // cyclic shift gives 1, and a repeated vector gives 0.
  EXPECT_EQ(cx(colorContract(e[0], e[1], e[2]).elem()), Cx(1, 0));
  EXPECT_EQ(cx(colorContract(e[1], e[0], e[2]).elem()), Cx(-1, 0));
  EXPECT_EQ(cx(colorContract(e[1], e[2], e[0]).elem()), Cx(1, 0));
  EXPECT_EQ(cx(colorContract(e[0], e[0], e[2]).elem()), Cx(0, 0));
  for (int draw = 0; draw < 10; ++draw) {
    const CV a = randomSite<CV>(rng), b = randomSite<CV>(rng), c = randomSite<CV>(rng);
    Cx s = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) s += double(eps(i, j, k)) * cv(a, i) * cv(b, j) * cv(c, k);
    EXPECT_TRUE(near(cx(colorContract(a, b, c).elem()), s));
    EXPECT_TRUE(near(cx(colorContract(b, a, c).elem()), -s));
  }
  // Through the spin level: colour vectors as one-value sites.
  const ColorVector::Subtype_t x(e[0]), y(e[1]), z(e[2]);
  EXPECT_EQ(cx(colorContract(x, y, z).elem().elem()), Cx(1, 0));
}

TEST_F(ColorAlgebra, ColorContractOfMatrices) {
  // With unit matrices the primed indices must equal the unprimed ones, leaving the square of eps
  // summed over six permutations.
  EXPECT_EQ(cx(colorContract(unitMatrix(), unitMatrix(), unitMatrix()).elem()), Cx(6, 0));
  for (int draw = 0; draw < 5; ++draw) {
    const CM a = randomSite<CM>(rng), b = randomSite<CM>(rng), d = randomSite<CM>(rng);
    const M3 A = toM3(a), B = toM3(b), D = toM3(d);
    Cx s = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
          for (int ip = 0; ip < 3; ++ip)
            for (int jp = 0; jp < 3; ++jp)
              for (int kp = 0; kp < 3; ++kp)
                s += double(eps(i, j, k) * eps(ip, jp, kp)) * A[i][ip] * B[j][jp] * D[k][kp];
    EXPECT_TRUE(near(cx(colorContract(a, b, d).elem()), s));
  }
}

TEST_F(ColorAlgebra, QuarkContractXX) {
  // For r equal to c two orders of (i, j) survive, each contributing 1, hence 2 on the diagonal.
  // For r different from c no pair (i, j) makes both eps factors nonzero.
  const M3 twice = toM3(quarkContractXX(unitMatrix(), unitMatrix()));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(twice[i][j], i == j ? Cx(2, 0) : Cx(0, 0));

  // One element in each matrix fixes all indices: i = 0, ip = 1, j = 1, jp = 2. Then eps(0,1,c)
  // requires c = 2 and eps(1,2,r) requires r = 0, so the single 1 sits at (0, 2). Swapped row and
  // column roles would put it at (2, 0).
  CM a = zero, b = zero;
  a.elem(0, 1) = RComplex<double>(1.0, 0.0);
  b.elem(1, 2) = RComplex<double>(1.0, 0.0);
  const M3 q = toM3(quarkContractXX(a, b));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(q[i][j], i == 0 && j == 2 ? Cx(1, 0) : Cx(0, 0));

  for (int draw = 0; draw < 10; ++draw) {
    const CM x = randomSite<CM>(rng), y = randomSite<CM>(rng);
    EXPECT_TRUE(nearM(toM3(quarkContractXX(x, y)), quarkXX(toM3(x), toM3(y))));
  }
}

TEST_F(ColorAlgebra, DiquarkContractionsOfPropagators) {
  const PSite p = randomSite<PSite>(rng), r = randomSite<PSite>(rng);
  M3 P[4][4], R[4][4];
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t) {
      P[s][t] = toM3(p.elem(s, t));
      R[s][t] = toM3(r.elem(s, t));
    }
  const PSite q12 = quarkContract12(p, r), q13 = quarkContract13(p, r);
  const PSite q14 = quarkContract14(p, r), q24 = quarkContract24(p, r);
  for (int rr = 0; rr < 4; ++rr)
    for (int cc = 0; cc < 4; ++cc) {
      M3 e12{}, e13{}, e14{}, e24{};
      // The digits in the names say which spin indices are summed with k, counting p's two as 1
      // and 2 and r's two as 3 and 4. The remaining two become the result's row rr and column cc,
      // in that order.
      for (int k = 0; k < 4; ++k) {
        const M3 t12 = quarkXX(P[k][k], R[rr][cc]), t13 = quarkXX(P[k][rr], R[k][cc]);
        const M3 t14 = quarkXX(P[k][rr], R[cc][k]), t24 = quarkXX(P[rr][k], R[cc][k]);
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) {
            e12[i][j] += t12[i][j];
            e13[i][j] += t13[i][j];
            e14[i][j] += t14[i][j];
            e24[i][j] += t24[i][j];
          }
      }
      EXPECT_TRUE(nearM(toM3(q12.elem(rr, cc)), e12, 1e-12));
      EXPECT_TRUE(nearM(toM3(q13.elem(rr, cc)), e13, 1e-12));
      EXPECT_TRUE(nearM(toM3(q14.elem(rr, cc)), e14, 1e-12));
      EXPECT_TRUE(nearM(toM3(q24.elem(rr, cc)), e24, 1e-12));
    }

  // Unit colour matrices at spin (0,0) and (1,1) only: quarkContract12 is
  // twice quarkContractXX(unit, R(r, c)).
  PSite d = zero;
  d.elem(0, 0) = unitMatrix();
  d.elem(1, 1) = unitMatrix();
  const PSite q = quarkContract12(d, r);
  for (int rr = 0; rr < 4; ++rr)
    for (int cc = 0; cc < 4; ++cc) {
      M3 e = quarkXX(toM3(unitMatrix()), R[rr][cc]);
      for (auto& row : e)
        for (auto& v : row) v *= 2.0;
      EXPECT_TRUE(nearM(toM3(q.elem(rr, cc)), e));
    }
}

TEST_F(ColorAlgebra, NormsInnerAndOuterProducts) {
  const FSite psi = randomSite<FSite>(rng), chi = randomSite<FSite>(rng);
  double n2 = 0;
  Cx ip = 0;
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < 3; ++c) {
      n2 += std::norm(cv(psi.elem(s), c));
      // The first argument is the conjugated one; exchanging psi and chi would conjugate the
      // result.
      ip += std::conj(cv(psi.elem(s), c)) * cv(chi.elem(s), c);
    }
  EXPECT_NEAR(localNorm2(psi).elem().elem().elem(), n2, 1e-13);
  EXPECT_TRUE(near(cx(localInnerProduct(psi, chi).elem().elem()), ip));
  EXPECT_NEAR(localInnerProductReal(psi, chi).elem().elem().elem(), ip.real(), 1e-13);

  const PSite op = outerProduct(psi, chi);
  const USite tso = traceSpinOuterProduct(psi, chi);
  for (int c = 0; c < 3; ++c)
    for (int d = 0; d < 3; ++d) {
      Cx e = 0;
      // The outer product keeps both spins and conjugates chi. Each of its elements is one
      // product, so it is compared exactly, while the spin trace adds the four s = t terms and
      // needs a tolerance.
      for (int s = 0; s < 4; ++s) {
        e += cv(psi.elem(s), c) * std::conj(cv(chi.elem(s), d));
        for (int t = 0; t < 4; ++t)
          EXPECT_EQ(cm(op.elem(s, t), c, d), cv(psi.elem(s), c) * std::conj(cv(chi.elem(t), d)));
      }
      EXPECT_TRUE(near(cm(tso.elem(), c, d), e));
    }

  // trace(adj(P) Q) is the local inner product of two propagators.
  const PSite p = randomSite<PSite>(rng), q = randomSite<PSite>(rng);
  EXPECT_TRUE(near(cx(localInnerProduct(p, q).elem().elem()),
                   cx(trace(adjMultiply(p, q)).elem().elem()), 1e-12));
}

TEST_F(ColorAlgebra, ColorPeekAndPoke) {
  USite u = randomSite<USite>(rng);
  // The poke changes u in place, so this copy is needed to show that the other eight elements stay
  // as they were.
  const USite before = u;
  const Complex::Subtype_t z(RComplex<double>(9.0, -9.0));
  EXPECT_EQ(cx(peekColor(u, 1, 2).elem().elem()), cm(u.elem(), 1, 2));
  pokeColor(u, z, 1, 2);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(cm(u.elem(), i, j), i == 1 && j == 2 ? Cx(9, -9) : cm(before.elem(), i, j));

  FSite psi = randomSite<FSite>(rng);
  // Peeking one colour of a fermion leaves the spin index open, giving four complex values.
  const auto col1 = peekColor(psi, 1);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(cx(col1.elem(s).elem()), cv(psi.elem(s), 1));
  ColorVector::Subtype_t v = randomSite<ColorVector::Subtype_t>(rng);
  pokeColor(v, z, 0);
  EXPECT_EQ(cv(v.elem(), 0), Cx(9, -9));
  EXPECT_EQ(cx(peekColor(v, 0).elem().elem()), Cx(9, -9));
}
