// Global reductions: values against direct site sums, agreement on every
// node, one global sum per call, subsets (ordered, unordered, empty),
// sumMulti over time slices and the masked copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "same_bits.h"
#include "zam.h"
#include "zam_random.h"
#include "zam_reduction.h"
#include "zam_test_util.h"

using namespace ZAM;

namespace {

class Reductions : public ::testing::Test {
 protected:
  // The layout must exist before the fixture's fields are made.
  static void SetUpTestSuite() {
    zam_test::createLayout({4, 4, 4, 8});
  }
  void SetUp() override {
    Seed s;
    s.elem().elem() = PScalar<RScalar<int>>(RScalar<int>(4321));
    RNG::setrn(s);
    gaussian(x);
    gaussian(y);
  }
  LatticeFermion x, y;
};

double toDouble(const Real& r) { return r.elem().elem().elem().elem(); }
RComplex<double> toComplex(const Complex& c) { return c.elem().elem().elem(); }
int toInt(const Integer& i) { return i.elem().elem().elem().elem(); }

// The direct sum of squares of the doubles of a fermion field over sites.
double directNorm2(const LatticeFermion& f, const std::vector<int>& sites) {
  double s = 0;
  for (int i : sites) {
    const double* p = reinterpret_cast<const double*>(&f.elem(i));
    for (int k = 0; k < 24; ++k) s += p[k] * p[k];
  }
  Internal::globalSumArray(&s, 1);
  return s;
}

std::vector<int> sitesOf(const Subset& s) {
  std::vector<int> v;
  for (int k = 0; k < s.numSiteTable(); ++k) v.push_back(s.siteTable()[k]);
  return v;
}

TEST_F(Reductions, Norm2AgreesWithADirectSumAndIsOneGlobalSum) {
  const long before = Internal::globalSumCount();
  const double n = toDouble(norm2(x));
  EXPECT_EQ(Internal::globalSumCount(), before + 1);
  EXPECT_NEAR(n, directNorm2(x, sitesOf(all)), 1e-10 * n);
  EXPECT_TRUE(veltra_test::sameOnEveryNode(n)) << "value differs between nodes";
  EXPECT_NEAR(toDouble(norm2(x, even)), directNorm2(x, sitesOf(even)), 1e-10 * n);
  // Unordered subset: the site-loop path.
  const Subset& slice = mcb[3];
  EXPECT_NEAR(toDouble(norm2(x, slice)), directNorm2(x, sitesOf(slice)), 1e-10 * n);
}

TEST_F(Reductions, InnerProductOfAFieldWithItselfIsItsNorm) {
  const double n = toDouble(norm2(x));
  const RComplex<double> c = toComplex(innerProduct(x, x));
  EXPECT_NEAR(c.real(), n, 1e-12 * n);
  EXPECT_NEAR(c.imag(), 0.0, 1e-12 * n);
  EXPECT_NEAR(toDouble(innerProductReal(x, y)), toComplex(innerProduct(x, y)).real(), 1e-10 * n);
  // Hermitian symmetry <x,y> = conj <y,x>.
  const RComplex<double> a = toComplex(innerProduct(x, y)), b = toComplex(innerProduct(y, x));
  EXPECT_NEAR(a.real(), b.real(), 1e-10 * n);
  EXPECT_NEAR(a.imag(), -b.imag(), 1e-10 * n);
  // Kernel path and site-loop path agree.
  const RComplex<double> k = toComplex(innerProduct(x, y, odd));
  const RComplex<double> g = toComplex(sum(localInnerProduct(x, y), odd));
  EXPECT_NEAR(k.real(), g.real(), 1e-10 * n);
  EXPECT_NEAR(k.imag(), g.imag(), 1e-10 * n);
}

// The fused updates give the words of the statements they stand for, on
// the subset only, with one global sum for the norm.
TEST_F(Reductions, FusedCgUpdatesAreTheirStatementsBitForBit) {
  const Real a(-0.375), b(1.25);
  LatticeFermion z = y, ref = y;
  ref[odd] = y + a * x;
  const double want = toDouble(norm2(ref, odd));
  const long before = Internal::globalSumCount();
  const double got = toDouble(axpyNorm2(z, a, x, z, odd));
  EXPECT_EQ(Internal::globalSumCount(), before + 1);
  EXPECT_EQ(got, want);
  EXPECT_TRUE(veltra_test::sameOnEveryNode(got));
  EXPECT_EQ(std::memcmp(z.getF(), ref.getF(), sizeof(ref.elem(0)) * Layout::sitesOnNode()), 0);

  LatticeFermion psi = x, p = y, r;
  gaussian(r);
  LatticeFermion psiRef = psi, pRef = p;
  psiRef[odd] = psi + a * p;
  pRef[odd] = b * p + r;
  cgUpdate(psi, p, a, b, r, odd);
  EXPECT_EQ(Internal::globalSumCount(), before + 1);
  const size_t bytes = sizeof(psi.elem(0)) * Layout::sitesOnNode();
  EXPECT_EQ(std::memcmp(psi.getF(), psiRef.getF(), bytes), 0);
  EXPECT_EQ(std::memcmp(p.getF(), pRef.getF(), bytes), 0);
}

// An operator's last pass fused with the norm, and with the residual
// update and its norm: the words of the statements, one global sum each.
TEST_F(Reductions, FusedLastPassesAreTheirStatementsBitForBit) {
  const Real a(0.875), b(-0.3125), c(-1.5);
  const size_t bytes = sizeof(x.elem(0)) * Layout::sitesOnNode();
  LatticeFermion z = y, ref = y;
  ref[odd] = a * x + b * y;
  const double want = toDouble(norm2(ref, odd));
  long before = Internal::globalSumCount();
  const double got = toDouble(axpbyNorm2(z, a, x, b, y, odd));
  EXPECT_EQ(Internal::globalSumCount(), before + 1);
  EXPECT_EQ(got, want);
  EXPECT_EQ(std::memcmp(z.getF(), ref.getF(), bytes), 0);

  LatticeFermion r, t = zero;
  gaussian(r);
  LatticeFermion rRef = r;
  t[odd] = a * x + b * y;
  const double wantR = toDouble(axpyNorm2(rRef, c, t, rRef, odd));
  before = Internal::globalSumCount();
  const double gotR = toDouble(axpbyAxpyNorm2(r, c, a, x, b, y, odd));
  EXPECT_EQ(Internal::globalSumCount(), before + 1);
  EXPECT_EQ(gotR, wantR);
  EXPECT_TRUE(veltra_test::sameOnEveryNode(gotR));
  EXPECT_EQ(std::memcmp(r.getF(), rRef.getF(), bytes), 0);
}

TEST_F(Reductions, EmptySubsetGivesZeroAndStillSums) {
  const long before = Internal::globalSumCount();
  // mcb colour sets can be empty on small blocks; build an empty ordered
  // range directly instead.
  OrderedSubset empty;
  const double n = toDouble(norm2(x, empty));
  EXPECT_EQ(n, 0.0);
  EXPECT_EQ(Internal::globalSumCount(), before + 1);
}

TEST_F(Reductions, Norm2OfAnArrayAddsTheFields) {
  multi1d<LatticeFermion> xs(2);
  xs[0] = x;
  xs[1] = y;
  const double a = toDouble(norm2(x)), b = toDouble(norm2(y));
  EXPECT_NEAR(toDouble(norm2(xs, all)), a + b, 1e-12 * (a + b));
}

TEST_F(Reductions, SumOfExpressionsAndIntegers) {
  LatticeColorMatrix u = Zero();
  u = 1.0;  // the unit matrix at every site
  const double t = toDouble(sum(real(trace(u * adj(u)))));
  EXPECT_EQ(t, 3.0 * Layout::vol());
  LatticeInteger one = 1;
  const long before = Internal::globalSumCount();
  Integer count = sum(one);
  EXPECT_EQ(Internal::globalSumCount(), before + 1);
  EXPECT_EQ(toInt(count), Layout::vol());
  Integer evens = sum(one, even);
  EXPECT_EQ(toInt(evens), Layout::vol() / 2);
  // A one-value expression: no communication.
  Real a = 2.5;
  const long b2 = Internal::globalSumCount();
  Real s = sum(a * a);
  EXPECT_EQ(Internal::globalSumCount(), b2);
  EXPECT_EQ(toDouble(s), 6.25);
}

TEST_F(Reductions, SumMultiOverTimeSlicesInOneGlobalSum) {
  // Colour = time coordinate.
  struct TimeSlice : public SetFunc {
    int operator()(const multi1d<int>& c) const override { return c[3]; }
    int numSubsets() const override { return Layout::lattSize()[3]; }
  };
  UnorderedSet slices;
  slices.make(TimeSlice());
  LatticeReal t = Zero();
  for (int j = 0; j < Layout::sitesOnNode(); ++j) {
    multi1d<int> c = Layout::siteCoords(Layout::nodeNumber(), j);
    t.elem(j).elem().elem().elem() = 1.0 + c[3];
  }
  const long before = Internal::globalSumCount();
  multi1d<Real> per = sumMulti(t, slices);
  EXPECT_EQ(Internal::globalSumCount(), before + 1);
  const int spatial = Layout::vol() / Layout::lattSize()[3];
  for (int tt = 0; tt < per.size(); ++tt) EXPECT_EQ(toDouble(per[tt]), spatial * (1.0 + tt));
}

TEST_F(Reductions, CopymaskCopiesWhereTrue) {
  LatticeBoolean mask;
  for (int j = 0; j < Layout::sitesOnNode(); ++j) mask.elem(j).elem().elem().elem() = (j % 3 == 0);
  LatticeFermion d = x;
  copymask(d, mask, y);
  for (int j = 0; j < Layout::sitesOnNode(); ++j) {
    const LatticeFermion& want = (j % 3 == 0) ? y : x;
    ASSERT_EQ(std::memcmp(&d.elem(j), &want.elem(j), sizeof(d.elem(j))), 0);
  }
}

}  // namespace
