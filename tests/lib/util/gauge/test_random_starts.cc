// The disordered and weak-field starts on a 4^4 lattice, on 1 and 4
// processes: every link in SU(3), and the field equal to one rebuilt here
// from the same random numbers (drawn again after resetting the seed) with
// independent long-double arithmetic; the same seed gives the same field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gauge_test_util.h"
#include "util/gauge/hotst.h"
#include "util/gauge/weak_field.h"
#include "zam_random.h"

using namespace gaugetest;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;

namespace {

// Called before a start and again before its rebuild, so that both read the random stream from the
// same point.
void seed(int s) {
  ZAM::Seed x = s;
  ZAM::RNG::setrn(x);
}

// Gram-Schmidt on columns 0 and 1, column 2 the conjugate cross product.
M3 reunitRef(const M3& m) {
  M3 r;
  // The first two input columns must be linearly independent, since a zero norm here or at the
  // second column would divide by zero.
  long double n = 0;
  for (int i = 0; i < 3; ++i) n += std::norm(m(i, 0));
  for (int i = 0; i < 3; ++i) r(i, 0) = m(i, 0) / std::sqrt(n);
  // The overlap uses the already normalised column 0, so one subtraction leaves column 1
  // orthogonal to it.
  Cx o = 0;
  for (int i = 0; i < 3; ++i) o += std::conj(r(i, 0)) * m(i, 1);
  for (int i = 0; i < 3; ++i) r(i, 1) = m(i, 1) - o * r(i, 0);
  n = 0;
  for (int i = 0; i < 3; ++i) n += std::norm(r(i, 1));
  for (int i = 0; i < 3; ++i) r(i, 1) /= std::sqrt(n);
  // Conjugating the cross product makes the determinant +1; for the unit matrix r(2, 2) becomes
  // conj(1 * 1 - 0) = 1.
  r(0, 2) = std::conj(r(1, 0) * r(2, 1) - r(2, 0) * r(1, 1));
  r(1, 2) = std::conj(r(2, 0) * r(0, 1) - r(0, 0) * r(2, 1));
  r(2, 2) = std::conj(r(0, 0) * r(1, 1) - r(1, 0) * r(0, 1));
  return r;
}

double realAt(const ZAM::LatticeReal& r, int i) { return r.elem(i).elem().elem().elem(); }

class RandomStarts : public ::testing::Test, public LayoutReady {};

TEST_F(RandomStarts, DisorderedLinksAreTheReunitarisedExponentialOfNoise) {
  multi1d<LatticeColorMatrix> u(2);  // resized to Nd
  seed(1234);
  Veltra::HotSt(u);
  ASSERT_EQ(u.size(), ZAM::Nd);

  seed(1234);
  // One gaussian field is drawn per direction, in rising mu; another order would match links with
  // the wrong noise.
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    LatticeColorMatrix g;
    gaussian(g);
    EXPECT_LE(maxOverSites([&](int i) { return double(su3Deviation(at(u[mu], i))); }), 1e-14);
    EXPECT_LE(maxOverSites([&](int i) {
                const M3 x = at(g, i);
                // The traceless anti-hermitian part of x: diag(3i, 0, 0) gives diag(2i, -i, -i),
                // whose exponential has determinant 1.
                const M3 a = Cx(0.5L) * (x - dag(x)) - Cx(0, tr(x).imag() / 3) * unitM();
                return double(dist(at(u[mu], i), reunitRef(refSeries12(a))));
              }),
              1e-13)
        << mu;
  }
}

TEST_F(RandomStarts, WeakFieldLinksAreProductsOfSmallSU2Rotations) {
  multi1d<LatticeColorMatrix> u;
  seed(77);
  Veltra::weakField(u);
  ASSERT_EQ(u.size(), ZAM::Nd);

  // Subgroups 0, 1, 2 are the colour pairs (0,1), (1,2), (0,2).
  const int pair[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  // With r^2 = 1/2 the squares of a[0] to a[3] sum to 1, so each 2x2 block below has determinant
  // 1. A draw of 0.5 becomes an angle of about 0.063.
  const long double r = 1 / std::sqrt(2.0L), scale = 0.02L * 6.283185307179586L;
  seed(77);
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    ZAM::multi1d<ZAM::LatticeReal> t1(3), t2(3);
    // The draws alternate t1, t2 for each subgroup, and all six fields are filled before any site
    // is read.
    for (int k = 0; k < 3; ++k) {
      random(t1[k]);
      random(t2[k]);
    }
    EXPECT_LE(maxOverSites([&](int i) { return double(su3Deviation(at(u[mu], i))); }), 1e-14);
    double worst = 0, spread = 0;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      M3 want = unitM(), at_zero = unitM();
      for (int k = 0; k < 3; ++k) {
        const long double a1 = realAt(t1[k], i) * scale, a2 = realAt(t2[k], i) * scale;
        const long double a[4] = {r * std::cos(a1), r * std::sin(a1), r * std::cos(a2),
                                  r * std::sin(a2)};
        M3 v = unitM(), v0 = unitM();
        const int p = pair[k][0], q = pair[k][1];
        v(p, p) = Cx(a[0], a[3]);
        v(p, q) = Cx(a[2], a[1]);
        v(q, p) = Cx(-a[2], a[1]);
        v(q, q) = Cx(a[0], -a[3]);
        // At zero angles a is (r, 0, r, 0), so the block is a 45 degree rotation and not the unit
        // matrix; the spread is therefore measured from at_zero.
        v0(p, p) = v0(p, q) = v0(q, q) = r;
        v0(q, p) = -r;
        // The subgroup factors do not commute, so they multiply from the right in the order k = 0,
        // 1, 2.
        want = want * v;
        at_zero = at_zero * v0;
      }
      worst = std::max(worst, double(dist(at(u[mu], i), want)));
      spread = std::max(spread, double(dist(at(u[mu], i), at_zero)));
    }
    EXPECT_LE(globalMax(worst), 1e-15) << mu;
    // Angles of at most 0.126 about the zero-angle product.
    EXPECT_LE(globalMax(spread), 0.3) << mu;
  }
}

TEST_F(RandomStarts, SameSeedSameField) {
  for (int kind = 0; kind < 2; ++kind) {
    multi1d<LatticeColorMatrix> a, b;
    seed(99);
    kind == 0 ? Veltra::HotSt(a) : Veltra::weakField(a);
    // The first start has advanced the generator, so it is reset before the second.
    seed(99);
    kind == 0 ? Veltra::HotSt(b) : Veltra::weakField(b);
    for (int mu = 0; mu < ZAM::Nd; ++mu)
      for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
        EXPECT_EQ(std::memcmp(&a[mu].elem(i), &b[mu].elem(i), sizeof(a[mu].elem(i))), 0);
  }
}

}  // namespace
