// The traceless antihermitian projection on a 4^4 lattice on 1 and 4
// processes: examples worked by hand and the properties of the result.
#include <gtest/gtest.h>

#include "reunit_test_util.h"
#include "util/gauge/taproj.h"

namespace {

using namespace reunittest;

TEST_F(Reunit, TaprojExamplesAndProperties) {
  // diag(1 + 3i, 0, 0) -> diag(2i, -i, -i).
  LatticeColorMatrix a = ZAM::zero;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    a.elem(i).elem().elem(0, 0) = ZAM::RComplex<double>(1.0, 3.0);
  Veltra::taproj(a);
  M3 want = zeroM();
  want(0, 0) = Cx(0, 2);
  want(1, 1) = Cx(0, -1);
  want(2, 2) = Cx(0, -1);
  EXPECT_LE(maxOverSites([&](int i) { return double(dist(at(a, i), want)); }), 1e-15);

  // A general matrix: (m - m^+)/2 - (i/3) Im tr m, antihermitian and
  // traceless; applied again it changes nothing.
  const LatticeColorMatrix m = fieldFrom(6, [](std::mt19937_64& g) { return randomMatrix(g); });
  LatticeColorMatrix p = m;
  Veltra::taproj(p);
  EXPECT_LE(maxOverSites([&](int i) {
              const M3 x = at(m, i);
              const M3 r = Cx(0.5L) * (x - dag(x)) - Cx(0, tr(x).imag() / 3) * unitM();
              return double(dist(at(p, i), r));
            }),
            1e-15);
  LatticeColorMatrix q = p;
  Veltra::taproj(q);
  EXPECT_LE(maxOverSites([&](int i) { return double(dist(at(q, i), at(p, i))); }), 1e-15);

  // Hermitian inputs, the unit matrix among them, and real diagonals give 0.
  LatticeColorMatrix h = fieldFrom(7, [](std::mt19937_64& g) {
    const M3 x = randomMatrix(g);
    return x + dag(x);
  });
  Veltra::taproj(h);
  EXPECT_LE(maxOverSites([&](int i) { return double(maxAbs(at(h, i))); }), 1e-15);
  LatticeColorMatrix one = 1.0;
  Veltra::taproj(one);
  EXPECT_EQ(maxOverSites([&](int i) { return double(maxAbs(at(one, i))); }), 0.0);
}

}  // namespace
