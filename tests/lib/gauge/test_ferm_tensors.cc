// The Dirac to DeGrand-Rossi change of basis, the spin/colour transfers
// between colour vectors, fermions and propagators (both precisions, four
// spins and one), and the three-index tensors; one process.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <random>

#include "gauge_test_util.h"
#include "util/ferm/diractodr.h"
#include "util/ferm/transf.h"
#include "util/gauge/tensors3d.h"

using namespace gaugetest;

namespace {

typedef std::complex<double> C;
// A plain array of double complex numbers. The helpers below do their own arithmetic on it, so the
// library's matrix product is not used to check the library's matrix.
typedef C Spin4[4][4];

// Peels off the nested element levels of the library type and copies each entry; the array
// reference keeps both extents in the parameter type.
void toArray(const ZAM::SpinMatrix& m, Spin4& a) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const auto& z = m.elem().elem(i, j).elem();
      a[i][j] = C(z.real(), z.imag());
    }
}
// The result is cleared and summed in place while x and y are still being read, so r must be a
// different array from both.
void mul(const Spin4& x, const Spin4& y, Spin4& r) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      r[i][j] = 0;
      for (int k = 0; k < 4; ++k) r[i][j] += x[i][k] * y[k][j];
    }
}
// Conjugate transpose. As in mul, r must not be the input, or entries would be overwritten before
// they are read.
void dagger(const Spin4& x, Spin4& r) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[i][j] = std::conj(x[j][i]);
}
// The largest modulus of an entry's difference, so one bound covers all sixteen entries.
double diff(const Spin4& x, const Spin4& y) {
  double m = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m = std::max(m, std::abs(x[i][j] - y[i][j]));
  return m;
}

TEST(SpinBasis, DiracToDeGrandRossi) {
  Spin4 U;
  toArray(Veltra::DiracToDRMat(), U);
  const double w = 1.0 / std::sqrt(2.0);
  // Compared exactly, entry by entry. Each row has two entries of size 1/sqrt(2), whose squares
  // add up to 1.
  const double want[4][4] = {{0, w, 0, -w}, {-w, 0, w, 0}, {0, w, 0, w}, {-w, 0, -w, 0}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(U[i][j], C(want[i][j], 0)) << i << j;

  Spin4 Ud, P, one = {};
  for (int i = 0; i < 4; ++i) one[i][i] = 1;
  dagger(U, Ud);
  // U times its conjugate transpose must be the unit matrix. The squares of the rounded 1/sqrt(2)
  // need not add up to exactly 1, hence the small tolerance.
  mul(U, Ud, P);
  EXPECT_LE(diff(P, one), 1e-15);

  // The DeGrand-Rossi gammas, and their Dirac forms U^+ g U.
  const C I(0, 1);
  // All entries start at zero, and only the four nonzero ones of each matrix are set below.
  Spin4 g[4] = {};
  g[0][0][3] = I, g[0][1][2] = I, g[0][2][1] = -I, g[0][3][0] = -I;
  g[1][0][3] = -1, g[1][1][2] = 1, g[1][2][1] = 1, g[1][3][0] = -1;
  g[2][0][2] = I, g[2][1][3] = -I, g[2][2][0] = -I, g[2][3][1] = I;
  g[3][0][2] = 1, g[3][1][3] = 1, g[3][2][0] = 1, g[3][3][1] = 1;
  // The three Pauli matrices, from which the expected spatial gammas are built.
  const C sigma[3][2][2] = {{{0, 1}, {1, 0}}, {{0, -I}, {I, 0}}, {{1, 0}, {0, -1}}};
  for (int k = 0; k < 4; ++k) {
    Spin4 t, d, want_d = {};
    mul(Ud, g[k], t);
    mul(t, U, d);
    if (k == 3) {
      // The fourth matrix becomes diagonal in the Dirac basis: 1, 1, -1, -1.
      want_d[0][0] = want_d[1][1] = 1;
      want_d[2][2] = want_d[3][3] = -1;
    } else {
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
          // The spatial matrices have only off-diagonal 2x2 blocks, -i sigma at the upper right
          // and i sigma at the lower left. For k = 2 and a = b = 0 this gives -i at [0][2] and i
          // at [2][0].
          want_d[a][2 + b] = -I * sigma[k][a][b];
          want_d[2 + a][b] = I * sigma[k][a][b];
        }
    }
    EXPECT_LE(diff(d, want_d), 1e-15) << "gamma " << k + 1;
  }
}

// ---- Transfers ------------------------------------------------------------------------------
class Transfers : public ::testing::Test, public LayoutReady {};

// Treats the sites on this node as one flat run of real words and fills it from a fixed seed, so a
// rerun gets the same data. A four-spin fermion has 4 * 3 * 2 = 24 words per site. The numbers are
// drawn in double and converted to the field's own precision.
template <class F>
void fillWords(F& f, unsigned seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  typedef typename ZAM::WordType<F>::Type_t W;
  W* p = reinterpret_cast<W*>(f.getF());
  const size_t n = sizeof(typename F::Subtype_t) / sizeof(W) * size_t(ZAM::Layout::sitesOnNode());
  for (size_t k = 0; k < n; ++k) p[k] = W(u(g));
}

template <class P, class Fm>
void checkRoundTrip(int ns) {
  P prop;
  fillWords(prop, 1);
  const P before = prop;
  Fm psi, out;
  fillWords(psi, 2);
  // Takes the last colour and the last spin, so an index that was ignored and treated as 0 would
  // show. With one spin, s is 0.
  const int c = 2, s = ns - 1;
  // The one-spin fields are called without a spin index. Being a template, the function
  // instantiates only the branch that fits P, so the other form of the call need not compile.
  if constexpr (std::is_same<P, ZAM::LatticePropagator>::value ||
                std::is_same<P, ZAM::LatticePropagatorF>::value) {
    Veltra::FermToProp(psi, prop, c, s);
    Veltra::PropToFerm(prop, out, c, s);
  } else {
    Veltra::FermToProp(psi, prop, c);
    Veltra::PropToFerm(prop, out, c);
  }
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    // Bytes are compared because a transfer only copies and must not round.
    EXPECT_EQ(std::memcmp(&out.elem(i), &psi.elem(i), sizeof(psi.elem(i))), 0);
    for (int j = 0; j < ns; ++j)
      for (int k = 0; k < ns; ++k)
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b) {
            const auto& x = prop.elem(i).elem(j, k).elem(a, b);
            // The chosen source column must hold psi, and every other entry must still equal the
            // copy taken before the call.
            if (k == s && b == c) {
              const auto& y = psi.elem(i).elem(j).elem(a);
              EXPECT_TRUE(x.real() == y.real() && x.imag() == y.imag());
            } else {
              const auto& y = before.elem(i).elem(j, k).elem(a, b);
              EXPECT_TRUE(x.real() == y.real() && x.imag() == y.imag());
            }
          }
  }
}

TEST_F(Transfers, ColumnsGoInAndComeBack) {
  checkRoundTrip<ZAM::LatticePropagator, ZAM::LatticeFermion>(4);
  checkRoundTrip<ZAM::LatticePropagatorF, ZAM::LatticeFermionF>(4);
  checkRoundTrip<ZAM::LatticeStaggeredPropagator, ZAM::LatticeStaggeredFermion>(1);
  checkRoundTrip<ZAM::LatticeStaggeredPropagatorF, ZAM::LatticeStaggeredFermionF>(1);
}

TEST_F(Transfers, TwelveUnitColumnsBuildTheUnitPropagator) {
  // Starts from zero and sets one column per call, 3 colours times 4 spins. The byte comparison at
  // the end would also notice a zero with the wrong sign.
  ZAM::LatticePropagator P = ZAM::zero;
  for (int c = 0; c < 3; ++c)
    for (int s = 0; s < 4; ++s) {
      ZAM::LatticeFermion psi = ZAM::zero;
      for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
        psi.elem(i).elem(s).elem(c) = ZAM::RComplex<double>(1.0, 0.0);
      Veltra::FermToProp(psi, P, c, s);
    }
  const ZAM::LatticePropagator one = 1.0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    EXPECT_EQ(std::memcmp(&P.elem(i), &one.elem(i), sizeof(P.elem(i))), 0);
}

TEST_F(Transfers, ColorVectorIntoOneSpinComponent) {
  ZAM::LatticeColorVector a;
  fillWords(a, 3);
  ZAM::LatticeFermion b, b0;
  fillWords(b, 4);
  // Kept because CvToFerm changes its target in place: the spin components not addressed must
  // still match this copy.
  b0 = b;
  Veltra::CvToFerm(a, b, 2);
  ZAM::LatticeFermion c = b0;
  Veltra::CvToFerm(a, c);  // spin 0
  ZAM::LatticeColorVectorF af = a;
  ZAM::LatticeStaggeredFermionF sf = ZAM::zero;
  Veltra::CvToFerm(af, sf);
  ZAM::LatticeFermionF ff = ZAM::zero;
  Veltra::CvToFerm(af, ff, 3);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int s = 0; s < 4; ++s) {
      const void* want_b = s == 2 ? static_cast<const void*>(&a.elem(i).elem())
                                  : static_cast<const void*>(&b0.elem(i).elem(s));
      const void* want_c = s == 0 ? static_cast<const void*>(&a.elem(i).elem())
                                  : static_cast<const void*>(&b0.elem(i).elem(s));
      // The size is one colour vector in double precision, 3 complex numbers of 16 bytes = 48. The
      // single precision comparisons use 3 * 8 = 24.
      EXPECT_EQ(std::memcmp(&b.elem(i).elem(s), want_b, 48), 0);
      EXPECT_EQ(std::memcmp(&c.elem(i).elem(s), want_c, 48), 0);
      if (s == 3) {
        EXPECT_EQ(std::memcmp(&ff.elem(i).elem(s), &af.elem(i).elem(), 24), 0);
      }
    }
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    EXPECT_EQ(std::memcmp(&sf.elem(i).elem(0), &af.elem(i).elem(), 24), 0);
}

// ---- Tensors ------------------------------------------------------------------------------
TEST(Tensors, EntriesAndSymmetries) {
  EXPECT_EQ(Veltra::antiSymTensor3d(0, 1, 2), 1);
  EXPECT_EQ(Veltra::antiSymTensor3d(2, 1, 0), -1);
  EXPECT_EQ(Veltra::antiSymTensor3d(0, 0, 1), 0);
  EXPECT_EQ(Veltra::symTensor3d(2, 0, 1), 1);
  EXPECT_EQ(Veltra::symTensor3d(1, 1, 1), 0);
  int nonzero = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) {
        const int e = Veltra::antiSymTensor3d(i, j, k);
        // Changing sign under both neighbouring exchanges covers every permutation, and it forces
        // entries with equal neighbouring indices to zero, since e = -e. Together with the value 1
        // at (0, 1, 2) this fixes the whole tensor.
        EXPECT_EQ(e, -Veltra::antiSymTensor3d(j, i, k));
        EXPECT_EQ(e, -Veltra::antiSymTensor3d(i, k, j));
        EXPECT_EQ(Veltra::symTensor3d(i, j, k), e < 0 ? -e : e);
        nonzero += e != 0;
      }
  // Only the 3! = 6 orderings of three different indices are nonzero.
  EXPECT_EQ(nonzero, 6);
  // E(0) = diag(1, -1, 0), E(1) = diag(0, 1, -1).
  const int E[2][3] = {{1, -1, 0}, {0, 1, -1}};
  for (int a = 0; a < 2; ++a)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(Veltra::ETensor3d(a, j, k), j == k ? E[a][j] : 0);
}

}  // namespace
