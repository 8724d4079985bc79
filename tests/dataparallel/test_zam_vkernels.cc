// The vector kernels against an element-by-element reference written from
// their definitions: results, aliasing of the output with an input, and
// empty ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "zam_vkernels.h"

namespace {

// Five sites make 120 doubles, a length that is no multiple of 16, so the norm kernels have both
// full quarters and a tail to sum.
constexpr int kSites = 5;
// One site has 24 doubles, which is four colour vectors of three complex numbers each.
constexpr int kDoubles = kSites * 24;

// The values are reproducible, change sign and have amplitudes from 1 to 5. Different seeds give
// different arrays, so mixing up the inputs shows in the results.
std::vector<double> filled(double seed) {
  std::vector<double> v(kDoubles);
  for (int i = 0; i < kDoubles; ++i) v[i] = std::sin(seed + 0.37 * i) * (1 + i % 5);
  return v;
}

// Reference of one double: index i in the site array, x and y the inputs.
using Ref = std::function<double(int i, const double* x, const double* y)>;
// Kernel call on pointers; n is the length the kernel expects.
using Call = std::function<void(double* z, const double* x, const double* y, int n)>;

// The members call and ref must describe the same operation. The reference gets the whole arrays
// rather than single values because the complex cases also need the neighbouring double.
struct Case {
  std::string name;
  bool perSite;  // length in sites rather than colour vectors
  Call call;
  Ref ref;
};

// Both factors are exact in binary, and they differ in size and sign, so exchanging a and b in a
// kernel call changes the results.
const double A = 0.75, B = -1.25;
// The first twelve doubles of a site are its upper half: index 30 is position 6 of site 1 and
// counts as upper, index 40 is position 16 and does not.
bool upper(int i) { return i % 24 < 12; }
// i*y taken complex by complex.
double iy(int i, const double* y) { return i % 2 == 0 ? -y[i + 1] : y[i - 1]; }

std::vector<Case> cases() {
  // The lambdas copy these pointers. They point to namespace constants, so they remain valid after
  // the table has been returned.
  const double* a = &A;
  const double* b = &B;
  // In the chp cases y enters only in the upper half of a site, in the chm cases only in the lower
  // half. The other half still receives x or A*x, so the whole output is written in each case. The
  // g5 cases flip the sign of a term, or of the whole result, in the lower half.
  return {
      {"vscal3", false, [=](double* z, const double* x, const double*, int n) { zam_vscal3(z, a, x, n); },
       [](int i, const double* x, const double*) { return A * x[i]; }},
      {"vadd3", false, [](double* z, const double* x, const double* y, int n) { zam_vadd3(z, x, y, n); },
       [](int i, const double* x, const double* y) { return x[i] + y[i]; }},
      {"vsub3", false, [](double* z, const double* x, const double* y, int n) { zam_vsub3(z, x, y, n); },
       [](int i, const double* x, const double* y) { return x[i] - y[i]; }},
      {"vaxpy3", false, [=](double* z, const double* x, const double* y, int n) { zam_vaxpy3(z, a, x, y, n); },
       [](int i, const double* x, const double* y) { return A * x[i] + y[i]; }},
      {"vaxmy3", false, [=](double* z, const double* x, const double* y, int n) { zam_vaxmy3(z, a, x, y, n); },
       [](int i, const double* x, const double* y) { return A * x[i] - y[i]; }},
      {"vaxpby3", false, [=](double* z, const double* x, const double* y, int n) { zam_vaxpby3(z, a, x, b, y, n); },
       [](int i, const double* x, const double* y) { return A * x[i] + B * y[i]; }},
      {"vaxmby3", false, [=](double* z, const double* x, const double* y, int n) { zam_vaxmby3(z, a, x, b, y, n); },
       [](int i, const double* x, const double* y) { return A * x[i] - B * y[i]; }},
      {"vsub_chp", true, [](double* z, const double* x, const double* y, int n) { zam_vsub_chp(z, x, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? x[i] - y[i] : x[i]; }},
      {"vsub_chm", true, [](double* z, const double* x, const double* y, int n) { zam_vsub_chm(z, x, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? x[i] : x[i] - y[i]; }},
      {"vxpay_chp", true, [=](double* z, const double* x, const double* y, int n) { zam_vxpay_chp(z, a, x, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? x[i] + A * y[i] : x[i]; }},
      {"vxpay_chm", true, [=](double* z, const double* x, const double* y, int n) { zam_vxpay_chm(z, a, x, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? x[i] : x[i] + A * y[i]; }},
      {"vxmay_chp", true, [=](double* z, const double* x, const double* y, int n) { zam_vxmay_chp(z, a, x, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? x[i] - A * y[i] : x[i]; }},
      {"vxmay_chm", true, [=](double* z, const double* x, const double* y, int n) { zam_vxmay_chm(z, a, x, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? x[i] : x[i] - A * y[i]; }},
      {"vaxmy_chp", true, [=](double* z, const double* x, const double* y, int n) { zam_vaxmy_chp(z, a, x, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? A * x[i] - y[i] : A * x[i]; }},
      {"vaxpby_chp", true, [=](double* z, const double* x, const double* y, int n) { zam_vaxpby_chp(z, a, x, b, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? A * x[i] + B * y[i] : A * x[i]; }},
      {"vaxpby_chm", true, [=](double* z, const double* x, const double* y, int n) { zam_vaxpby_chm(z, a, x, b, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? A * x[i] : A * x[i] + B * y[i]; }},
      {"vaxmby_chp", true, [=](double* z, const double* x, const double* y, int n) { zam_vaxmby_chp(z, a, x, b, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? A * x[i] - B * y[i] : A * x[i]; }},
      {"vaxmby_chm", true, [=](double* z, const double* x, const double* y, int n) { zam_vaxmby_chm(z, a, x, b, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? A * x[i] : A * x[i] - B * y[i]; }},
      {"vscal_g5", true, [=](double* z, const double* x, const double*, int n) { zam_vscal_g5(z, a, x, n); },
       [](int i, const double* x, const double*) { return upper(i) ? A * x[i] : -(A * x[i]); }},
      {"vaxpbg5y", true, [=](double* z, const double* x, const double* y, int n) { zam_vaxpbg5y(z, a, x, b, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? A * x[i] + B * y[i] : A * x[i] - B * y[i]; }},
      {"vxmag5y", true, [=](double* z, const double* x, const double* y, int n) { zam_vxmag5y(z, a, x, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? x[i] - A * y[i] : x[i] + A * y[i]; }},
      {"vg5axmby", true, [=](double* z, const double* x, const double* y, int n) { zam_vg5axmby(z, a, x, b, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? A * x[i] - B * y[i] : -(A * x[i] - B * y[i]); }},
      {"vaxpbg5iy", true, [=](double* z, const double* x, const double* y, int n) { zam_vaxpbg5iy(z, a, x, b, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? A * x[i] + B * iy(i, y) : A * x[i] - B * iy(i, y); }},
      {"vaxmbg5iy", true, [=](double* z, const double* x, const double* y, int n) { zam_vaxmbg5iy(z, a, x, b, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? A * x[i] - B * iy(i, y) : A * x[i] + B * iy(i, y); }},
      {"vxpag5iy", true, [=](double* z, const double* x, const double* y, int n) { zam_vxpag5iy(z, a, x, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? x[i] + A * iy(i, y) : x[i] - A * iy(i, y); }},
      {"vxmag5iy", true, [=](double* z, const double* x, const double* y, int n) { zam_vxmag5iy(z, a, x, y, n); },
       [](int i, const double* x, const double* y) { return upper(i) ? x[i] - A * iy(i, y) : x[i] + A * iy(i, y); }},
      {"vcaxpy3", false,
       [](double* z, const double* x, const double* y, int n) {
         // The complex factor is A + iB, stored as real part and then imaginary part.
         const double c[2] = {A, B};
         ZAM::vcaxpy3(z, c, x, y, n);
       },
       [](int i, const double* x, const double* y) {
         // With x = xr + i*xi the product has real part A*xr - B*xi and imaginary part A*xi +
         // B*xr. Even indices hold real parts, so the partner is at i + 1 for them and at i - 1
         // for odd ones.
         return i % 2 == 0 ? A * x[i] - B * x[i + 1] + y[i] : A * x[i] + B * x[i - 1] + y[i];
       }},
  };
}

// The length is 5 in sites or 20 in colour vectors; either way the kernel covers all 120 doubles.
// Passing the wrong unit would leave part of the output unwritten or run past its end.
int lengthOf(const Case& c) { return c.perSite ? kSites : 4 * kSites; }

TEST(VectorKernels, MatchTheirDefinitionsElementByElement) {
  const auto x = filled(1.0), y = filled(2.0);
  for (const auto& c : cases()) {
    // No reference value can exceed 15 in size, so a 99 that is left over marks a double the
    // kernel did not write.
    std::vector<double> z(kDoubles, 99.0);
    c.call(z.data(), x.data(), y.data(), lengthOf(c));
    for (int i = 0; i < kDoubles; ++i)
      ASSERT_NEAR(z[i], c.ref(i, x.data(), y.data()), 1e-14) << c.name << " at " << i;
  }
}

TEST(VectorKernels, OutputMayBeTheFirstInput) {
  const auto y = filled(2.0);
  for (const auto& c : cases()) {
    // The kernel overwrites x, so an untouched copy has to feed the reference.
    const auto x0 = filled(1.0);
    auto x = x0;
    // A kernel must load all it needs of x before storing. For vcaxpy3 that means both parts of a
    // complex number, since a real part stored too early would spoil the imaginary part.
    c.call(x.data(), x.data(), y.data(), lengthOf(c));
    for (int i = 0; i < kDoubles; ++i)
      ASSERT_NEAR(x[i], c.ref(i, x0.data(), y.data()), 1e-14) << c.name << " at " << i;
  }
}

TEST(VectorKernels, EmptyRangeLeavesTheOutputAlone) {
  const auto x = filled(1.0), y = filled(2.0);
  for (const auto& c : cases()) {
    // A negative length counts as empty, just like zero.
    for (int n : {0, -3}) {
      std::vector<double> z(kDoubles, 99.0);
      c.call(z.data(), x.data(), y.data(), n);
      for (double v : z) ASSERT_EQ(v, 99.0) << c.name;
    }
  }
}

TEST(VectorKernels, AxpyOfAFieldOntoItselfScalesIt) {
  auto x = filled(3.0);
  const auto x0 = x;
  // Output and both inputs are one array, so each double must be read for both terms before it is
  // stored; the result is 1.75 times the old value.
  zam_vaxpy3(x.data(), &A, x.data(), x.data(), 4 * kSites);
  for (int i = 0; i < kDoubles; ++i) ASSERT_EQ(x[i], A * x0[i] + x0[i]);
}

TEST(LocalReductions, NormAndInnerProducts) {
  const auto x = filled(1.0), y = filled(2.0);
  double n2 = 0, re = 0, im = 0, rr = -5;
  for (int i = 0; i < kDoubles; ++i) n2 += x[i] * x[i];
  for (int i = 0; i < kDoubles; i += 2) {
    // The inner product conjugates x: the real part is xr*yr + xi*yi and the imaginary part xr*yi
    // - xi*yr. Exchanging x and y would flip the sign of the imaginary part.
    re += x[i] * y[i] + x[i + 1] * y[i + 1];
    im += x[i] * y[i + 1] - x[i + 1] * y[i];
  }
  // The nonzero start values here and for ore and oim reveal a kernel that adds to its output
  // instead of overwriting it.
  double out = 123;
  zam_lsum2(&out, x.data(), 4 * kSites);
  EXPECT_NEAR(out, n2, 1e-12 * n2);
  double ore = 1, oim = 1;
  zam_lcdot(&ore, &oim, x.data(), y.data(), 4 * kSites);
  EXPECT_NEAR(ore, re, 1e-12);
  EXPECT_NEAR(oim, im, 1e-12);
  // The output is zeroed first because overwriting is expected only of zam_lsum2 and zam_lcdot;
  // for zam_lcdotr this test does not settle it.
  rr = 0;
  zam_lcdotr(&rr, x.data(), y.data(), 4 * kSites);
  EXPECT_NEAR(rr, re, 1e-12);
  // Empty ranges give zeros; lsum2 and lcdot overwrite their outputs.
  zam_lsum2(&out, x.data(), 0);
  zam_lcdot(&ore, &oim, x.data(), y.data(), 0);
  EXPECT_EQ(out, 0.0);
  EXPECT_EQ(ore, 0.0);
  EXPECT_EQ(oim, 0.0);
}

// The fused kernels of the conjugate-gradient steps give the words of the
// separate kernels: the update of zam_vaxpy3 and, bit for bit, zam_lsum2 of
// the result (the same order of sums), also with the output on its addend
// and over lengths that leave a tail after the four quarters.
TEST(FusedKernels, AxpyNormIsAxpyThenNormBitForBit) {
  const auto x = filled(1.0);
  // The lengths give 6, 18 and 120 doubles: a tail alone, four quarters of 4 with a tail of 2, and
  // four quarters of 28 with a tail of 8.
  for (int n : {1, 3, 4 * kSites}) {
    auto y = filled(2.0), z = y;
    std::vector<double> ref(kDoubles, 99.0);
    zam_vaxpy3(ref.data(), &A, x.data(), y.data(), n);
    // A norm cannot be negative, so -1 shows a result that was never written.
    double want = -1, got = -1, gotAliased = -1;
    zam_lsum2(&want, ref.data(), n);
    std::vector<double> out(kDoubles, 99.0);
    zam_vaxpy3_lsum2(out.data(), &A, x.data(), y.data(), n, &got);
    // Here z is both addend and output, and the norm must be taken from the new values, not from
    // the ones being replaced.
    zam_vaxpy3_lsum2(z.data(), &A, x.data(), z.data(), n, &gotAliased);
    EXPECT_EQ(got, want) << n;
    EXPECT_EQ(gotAliased, want) << n;
    for (int i = 0; i < 6 * n; ++i) {
      ASSERT_EQ(out[i], ref[i]) << n << " at " << i;
      ASSERT_EQ(z[i], ref[i]) << n << " at " << i;
    }
    // Doubles beyond the 6 * n of the range must keep their marker, so a kernel may not round its
    // length up to a full vector register.
    for (int i = 6 * n; i < kDoubles; ++i) ASSERT_EQ(out[i], 99.0);
  }
  double out = 5;
  std::vector<double> z(kDoubles, 99.0);
  // With an empty range the norm is still written, as zero, while the output array stays as it
  // was.
  zam_vaxpy3_lsum2(z.data(), &A, x.data(), x.data(), 0, &out);
  EXPECT_EQ(out, 0.0);
  for (double v : z) ASSERT_EQ(v, 99.0);
}

// The order of the sums of zam_lsum2, written out: four quarters of q
// doubles (q the largest multiple of 4 with 4q <= m) and a tail, four
// partial sums each (double j to sum j mod 4), combined quarter by quarter.
// Compared bit for bit over lengths with and without a tail, and with no
// quarters at all.
TEST(LocalReductions, NormSumsInItsStatedOrder) {
  for (int n : {1, 2, 3, 7, 16, 4 * kSites}) {
    const auto x = filled(0.5 * n);
    // For n = 7 there are 42 doubles and q is 42 / 16 * 4 = 8, so the quarters cover 0 to 31 and
    // the tail 32 to 41. For n = 16 the quarters cover all 96 doubles, and for n = 1 or 2 q is 0.
    const size_t m = 6 * static_cast<size_t>(n), q = m / 16 * 4;
    // Rows 0 to 3 belong to the quarters and row 4 to the tail.
    double acc[5][4] = {};
    // With n = 7, double 17 goes to quarter 17 / 8 = 2 and partial sum 17 % 4 = 1. When q is 0 the
    // condition is false for each j, so the division by q is not reached.
    for (size_t j = 0; j < m; ++j) acc[j < 4 * q ? j / q : 4][j % 4] += x[j] * x[j];
    double want = 0;
    // Floating-point addition is not associative, so the brackets and the order of the quarters,
    // with the tail last, are part of the expected result. Regrouping them can change the last
    // bits.
    for (int st = 0; st < 4; ++st) want += (acc[st][0] + acc[st][1]) + (acc[st][2] + acc[st][3]);
    want += (acc[4][0] + acc[4][1]) + (acc[4][2] + acc[4][3]);
    double got = -1;
    zam_lsum2(&got, x.data(), n);
    EXPECT_EQ(got, want) << n;
  }
}

// The partial sums carried from block to block give the whole-range
// kernels' bits for any cut of the range into consecutive blocks (blocks
// of one colour vector, of lengths that straddle the quarter boundaries,
// the whole range as one block), for the norm and for the residual update
// with its norm, the update written on its addend.
TEST(FusedKernels, NormsCarriedFromBlockToBlockAreTheWholeRangeBitForBit) {
  const auto x = filled(1.0);
  for (int n : {1, 3, 7, 4 * kSites})
    for (int len : {1, 2, 3, 5, n}) {
      const auto y = filled(2.0);
      double wantNorm = -1, wantAxpy = -1;
      zam_lsum2(&wantNorm, y.data(), n);
      auto ref = y;
      zam_vaxpy3_lsum2(ref.data(), &A, x.data(), ref.data(), n, &wantAxpy);

      ZAM::Lsum2Carry norm, axpy;
      // The carry needs the full length before the first block, because the quarter boundaries
      // depend on n and not on the size of the blocks.
      norm.start(n);
      axpy.start(n);
      auto z = y;
      // Blocks are counted in colour vectors. With n = 7 and len = 3 they start at 0, 3 and 6 and
      // hold 3, 3 and 1 vectors.
      for (int k = 0; k < n; k += len) {
        const int b = std::min(len, n - k);
        // The offset k tells the carry where the block lies in the whole range. For n = 7 the
        // quarters have 8 doubles, so vector 1, with doubles 6 to 11, has to be split between two
        // of them.
        norm.add(k, y.data() + 6 * k, b);
        axpy.axpyAdd(k, z.data() + 6 * k, &A, x.data() + 6 * k, z.data() + 6 * k, b);
      }
      EXPECT_EQ(norm.total(), wantNorm) << n << " in blocks of " << len;
      EXPECT_EQ(axpy.total(), wantAxpy) << n << " in blocks of " << len;
      // The whole arrays are compared, so this also shows that nothing beyond the range was
      // changed.
      EXPECT_EQ(z, ref) << n << " in blocks of " << len;
    }
  ZAM::Lsum2Carry none;
  none.start(0);
  none.add(0, x.data(), 0);
  EXPECT_EQ(none.total(), 0.0);
}

TEST(FusedKernels, CgUpdateUsesTheOldDirection) {
  const auto r = filled(3.0), psi0 = filled(1.0), p0 = filled(2.0);
  auto psi = psi0, p = p0;
  // The solution must take the direction before it is replaced. With psi = 1, p = 2 and r = 3 the
  // results are 0.75 * 2 + 1 = 2.5 and -1.25 * 2 + 3 = 0.5; updating p first would give psi =
  // 1.375.
  zam_vcg_update(psi.data(), p.data(), &A, &B, r.data(), 4 * kSites);
  for (int i = 0; i < kDoubles; ++i) {
    ASSERT_EQ(psi[i], A * p0[i] + psi0[i]) << i;
    ASSERT_EQ(p[i], B * p0[i] + r[i]) << i;
  }
  // The empty call must not apply the update a second time, so p is compared with the result of
  // the first call.
  zam_vcg_update(psi.data(), p.data(), &A, &B, r.data(), 0);
  for (int i = 0; i < kDoubles; ++i) ASSERT_EQ(p[i], B * p0[i] + r[i]) << i;
}

}  // namespace
