// The Dirac to DeGrand-Rossi change of basis (util/ferm/diractodr.h): a
// unitary matrix that carries the gammas of one basis into the other; one
// process.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <random>

#include "gauge_test_util.h"
#include "util/ferm/diractodr.h"

using namespace gaugetest;

namespace {

// The matrix under test is copied once into plain 4x4 arrays, and every later step is ordinary
// complex arithmetic on those arrays. The elements are compared with a written-out table, the
// matrix times its adjoint with the unit matrix, and then each of four gammas is conjugated by it
// and compared with a block form built from the Pauli matrices.
typedef std::complex<double> C;
typedef C Spin4[4][4];

void toArray(const ZAM::SpinMatrix& m, Spin4& a) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const auto& z = m.elem().elem(i, j).elem();
      a[i][j] = C(z.real(), z.imag());
    }
}
// Each r[i][j] is cleared before x and y are read for it, so r must be a different array from both
// factors.
void mul(const Spin4& x, const Spin4& y, Spin4& r) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      r[i][j] = 0;
      for (int k = 0; k < 4; ++k) r[i][j] += x[i][k] * y[k][j];
    }
}
void dagger(const Spin4& x, Spin4& r) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[i][j] = std::conj(x[j][i]);
}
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
  // Each row holds two entries of modulus w, so its squared norm is 2 w^2 = 1. Rows 0 and 2 are
  // orthogonal because w*w + (-w)*w = 0.
  const double want[4][4] = {{0, w, 0, -w}, {-w, 0, w, 0}, {0, w, 0, w}, {-w, 0, -w, 0}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(U[i][j], C(want[i][j], 0)) << i << j;

  Spin4 Ud, P, one = {};
  for (int i = 0; i < 4; ++i) one[i][i] = 1;
  dagger(U, Ud);
  mul(U, Ud, P);
  EXPECT_LE(diff(P, one), 1e-15);

  // The DeGrand-Rossi gammas, and their Dirac forms U^+ g U.
  const C I(0, 1);
  Spin4 g[4] = {};
  g[0][0][3] = I, g[0][1][2] = I, g[0][2][1] = -I, g[0][3][0] = -I;
  g[1][0][3] = -1, g[1][1][2] = 1, g[1][2][1] = 1, g[1][3][0] = -1;
  g[2][0][2] = I, g[2][1][3] = -I, g[2][2][0] = -I, g[2][3][1] = I;
  g[3][0][2] = 1, g[3][1][3] = 1, g[3][2][0] = 1, g[3][3][1] = 1;
  const C sigma[3][2][2] = {{{0, 1}, {1, 0}}, {{0, -I}, {I, 0}}, {{1, 0}, {0, -1}}};
  for (int k = 0; k < 4; ++k) {
    Spin4 t, d, want_d = {};
    mul(Ud, g[k], t);
    mul(t, U, d);
    if (k == 3) {
      // Column 0 of U is (0, -w, 0, -w) and g[3] swaps its entries 1 and 3, which gives w^2 + w^2
      // = 1. Column 2, (0, w, 0, -w), gives -1 in the same way.
      want_d[0][0] = want_d[1][1] = 1;
      want_d[2][2] = want_d[3][3] = -1;
    } else {
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
          // The two off-diagonal blocks are adjoint to each other, which keeps the expected gamma
          // hermitian. For k = 0 the element [0][3] is -i.
          want_d[a][2 + b] = -I * sigma[k][a][b];
          want_d[2 + a][b] = I * sigma[k][a][b];
        }
    }
    EXPECT_LE(diff(d, want_d), 1e-15) << "gamma " << k + 1;
  }
}


}  // namespace
