// Evaluation of expressions into fields and one-value containers: the five
// forms over ordered and unordered subsets, sites outside the subset left
// alone, the destination as its own operand, one-value statements,
// conversions between site types and where an integer meets a real, and
// the tree walk itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "expr_test_util.h"

// Counts every heap allocation of the program while counting is on.
namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
  if (counting) ++allocations;
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
// The no-throw forms too: otherwise they come from the run time's allocator
// while their memory is given back through the free below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace ZAM;
using namespace expr_test;

namespace {

class ExprEval : public ::testing::Test {
 protected:
  void SetUp() override {
    fill(u, 1);
    fill(v, 2);
    fill(psi, 3);
    fill(chi, 4);
    fill(x, 5);
    fill(y, 6);
    fill(k, 7);
    fill(j, 8);
  }
  LatticeColorMatrix u, v;
  LatticeFermion psi, chi;
  LatticeReal x, y;
  LatticeInteger k, j;
};

// A subset of every site except one in three, in reverse index order.
struct ShuffledSubset {
  ShuffledSubset() {
    std::vector<int> t;
    for (int i = sites() - 1; i >= 0; --i)
      if (globalIndex(i) % 3 != 1) t.push_back(i);
    table.resize(static_cast<int>(t.size()));
    for (int n = 0; n < table.size(); ++n) table[n] = t[n];
    s.make(false, -1, -1, &table, 0);
  }
  bool contains(int i) const {
    for (int n = 0; n < table.size(); ++n)
      if (table[n] == i) return true;
    return false;
  }
  multi1d<int> table;
  UnorderedSubset s;
};

bool inRange(const OrderedSubset& s, int i) { return i >= s.start() && i <= s.end(); }

// ---- Forms 1 to 4
// -----------------------------------------------------------------------------------
TEST_F(ExprEval, LatticeExpressionOverOrderedSubsetsChangesOnlyTheirSites) {
  const OrderedSubset* subsets[] = {&all, &even, &odd, &rb[0], &rb[1]};
  for (const OrderedSubset* s : subsets) {
    LatticeFermion d;
    fill(d, 9);
    const LatticeFermion before(d);
    d[*s] = u * psi + chi;
    EXPECT_TRUE(allSites(d,
                         [&](int i) {
                           return inRange(*s, i) ? u.elem(i) * psi.elem(i) + chi.elem(i)
                                                 : before.elem(i);
                         }))
        << "subset " << s->start() << ".." << s->end();
  }
  EXPECT_EQ(even.end() + 1, odd.start());
}

TEST_F(ExprEval, OneValueExpressionFillsTheSubsetOnly) {
  Real a(1.25), b(-0.5);
  LatticeReal d(x);
  d[odd] = a * b + 1.0;
  EXPECT_TRUE(allSites(d, [&](int i) {
    site::Real<double> r;
    re(r) = inRange(odd, i) ? 1.25 * -0.5 + 1.0 : re(x.elem(i));
    return r;
  }));
  LatticeColorMatrix m;
  m = a;  // a real is the unit matrix times it
  site::ColorMatrix<double> unit;
  unit = a.elem();
  EXPECT_TRUE(allSites(m, [&](int) { return unit; }));
}

TEST_F(ExprEval, UnorderedSubsetVisitsItsTableAndNothingElse) {
  ShuffledSubset sh;
  LatticeColorMatrix d(v);
  d[sh.s] = adj(u) * v + u;
  EXPECT_TRUE(allSites(d, [&](int i) {
    return sh.contains(i) ? adjMultiply(u.elem(i), v.elem(i)) + u.elem(i) : v.elem(i);
  }));
  // Form 4: a one-value expression over the table.
  LatticeReal r(x);
  Real a(3.0);
  r[sh.s] = a * a;
  EXPECT_TRUE(allSites(r, [&](int i) {
    site::Real<double> w;
    re(w) = sh.contains(i) ? 9.0 : re(x.elem(i));
    return w;
  }));
}

TEST_F(ExprEval, UnorderedSubsetOutOfOrderEqualsOrderedSubsetOverTheSameSites) {
  // mcb colours are tables in increasing order; the same sites in reverse
  // order give the same field.
  for (int c = 0; c < mcb.numSubsets(); c += 7) {
    const UnorderedSubset& s = mcb[c];
    multi1d<int> rev(s.numSiteTable());
    for (int n = 0; n < rev.size(); ++n) rev[n] = s.siteTable()[rev.size() - 1 - n];
    UnorderedSubset r;
    r.make(false, -1, -1, &rev, c);
    LatticeReal a(x), b(x);
    a[s] = y * x + 2.0;
    b[r] = y * x + 2.0;
    EXPECT_TRUE(allSites(a, [&](int i) { return b.elem(i); }));
  }
}

TEST_F(ExprEval, EmptySubsetsTouchNothing) {
  OrderedSubset empty;  // start 0, end -1
  ASSERT_LT(empty.end(), empty.start());
  UnorderedSubset none;
  LatticeFermion d(psi);
  d[empty] = chi;
  d[none] = chi;
  d[empty] = chi * 2.0;
  d[none] += chi;
  EXPECT_TRUE(allSites(d, [&](int i) { return psi.elem(i); }));
}

TEST_F(ExprEval, UnorderedSubsetWithTheDestinationAsOperand) {
  ShuffledSubset sh;
  LatticeFermion f(psi);
  f[sh.s] = u * f;
  EXPECT_TRUE(
      allSites(f, [&](int i) { return sh.contains(i) ? u.elem(i) * psi.elem(i) : psi.elem(i); }));
  LatticeColorMatrix w(u);
  w[sh.s] = w * v;
  EXPECT_TRUE(
      allSites(w, [&](int i) { return sh.contains(i) ? u.elem(i) * v.elem(i) : u.elem(i); }));
}

// A statement makes one pass over its subset with no temporary field and no
// heap allocation, whatever its form.
TEST_F(ExprEval, StatementsAllocateNothing) {
  LatticeFermion f;
  LatticeColorMatrix m;
  LatticeReal r;
  LatticeComplex c;
  Real a(0.5), s;
  ShuffledSubset sh;
  const std::size_t blocks = Allocator::theZAMAllocator::Instance().numBlocks();
  counting = true;
  f = a * psi + chi;
  f = u * f;
  f[even] = adj(u) * chi;
  f[odd] += GammaConst<4, 15>() * (psi - chi);
  m = u * v * adj(u) * adj(v);
  m[sh.s] = adj(m);
  r = real(trace(u * v));
  r[sh.s] = a * a;
  c = trace(adj(u) * v) + cmplx(x, y);
  r *= where(k > 0, x, a);
  pokeColor(m, c, 1, 2);
  s = a * sqrt(a) + 1.0;
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(Allocator::theZAMAllocator::Instance().numBlocks(), blocks);
}

// ---- Form 5
// -----------------------------------------------------------------------------------------
TEST_F(ExprEval, OneValueDestinationIsComputedOnceWhateverTheSubset) {
  Real a(0.75), b(2.0), c(-1.5);
  Real r1, r2, r3;
  evaluate(r1, OpAssign(), a * (b - c) / sqrt(b), all);
  evaluate(r2, OpAssign(), a * (b - c) / sqrt(b), odd);
  r3 = a * (b - c) / sqrt(b);
  const double expect = 0.75 * (2.0 - -1.5) / std::sqrt(2.0);
  EXPECT_EQ(re(r1.elem()), expect);
  EXPECT_EQ(re(r2.elem()), expect);
  EXPECT_EQ(re(r3.elem()), expect);
  Boolean t = a < b;
  EXPECT_TRUE(toBool(t));
  Boolean f(a == 1.0);
  EXPECT_FALSE(toBool(f));
  Complex z = cmplx(a, b) * cmplx(c, a);
  EXPECT_EQ(cval(z.elem()).real(), 0.75 * -1.5 - 2.0 * 0.75);
  EXPECT_EQ(cval(z.elem()).imag(), 0.75 * 0.75 + 2.0 * -1.5);
}

TEST_F(ExprEval, OneValueTreeGivesTheSameValueUnderBothLeafTags) {
  Real a(0.3), b(1.7);
  const auto e = exp(a) * b - a / b;
  const site::Real<double> once = forEach(e, ElemLeaf(), OpCombine());
  for (int i = 0; i < sites(); ++i)
    EXPECT_TRUE(sameBits(forEach(e, EvalLeaf1(i), OpCombine()), once)) << i;
  LatticeReal d;
  d = e;
  EXPECT_TRUE(allSites(d, [&](int) { return once; }));
}

// ---- The destination as its own operand
// -----------------------------------------------------------------
TEST_F(ExprEval, DestinationReadsItsOldSiteValue) {
  LatticeColorMatrix a(u);
  a = a * v;
  EXPECT_TRUE(allSites(a, [&](int i) { return u.elem(i) * v.elem(i); }));
  LatticeColorMatrix b(u);
  b = adj(b);
  EXPECT_TRUE(allSites(b, [&](int i) { return adj(u.elem(i)); }));
  LatticeColorMatrix m(u);
  m = transpose(m);
  EXPECT_TRUE(allSites(m, [&](int i) { return transpose(u.elem(i)); }));
  LatticeColorMatrix w(u);
  w = v * w * w;
  EXPECT_TRUE(allSites(w, [&](int i) { return (v.elem(i) * u.elem(i)) * u.elem(i); }));
  // Over a subset: x = u * x changes the subset only, each from its old value.
  LatticeFermion f(psi);
  f[even] = u * f;
  EXPECT_TRUE(
      allSites(f, [&](int i) { return inRange(even, i) ? u.elem(i) * psi.elem(i) : psi.elem(i); }));
}

// A function returning a new field, as a shift does, enters a tree as a
// leaf; it is complete before the statement's loop starts.
LatticeReal reversedSites(const LatticeReal& a) {
  LatticeReal r;
  const int n = sites();
  for (int i = 0; i < n; ++i) r.elem(i) = a.elem(n - 1 - i);
  return r;
}

TEST_F(ExprEval, TemporaryFieldIsAnOrdinaryLeaf) {
  LatticeReal a(x);
  a = a + reversedSites(a) * 2.0;
  const int n = sites();
  EXPECT_TRUE(allSites(a, [&](int i) {
    site::Real<double> r;
    re(r) = re(x.elem(i)) + re(x.elem(n - 1 - i)) * 2.0;
    return r;
  }));
}

// A field assigned an expression holding a shift of itself gets values from
// the field as it was before the statement, across node boundaries too.
TEST_F(ExprEval, ShiftOfTheDestinationIsCompleteBeforeTheLoop) {
  for (int mu = 0; mu < Nd; ++mu) {
    LatticeInteger c = Layout::latticeCoordinate(mu);
    LatticeInteger d = Layout::latticeCoordinate(mu);
    d = d * 10 + shift(d, FORWARD, mu);
    const int L = Layout::lattSize()[mu];
    EXPECT_TRUE(allSites(d,
                         [&](int i) {
                           site::Integer e;
                           ival(e) = ival(c.elem(i)) * 10 + (ival(c.elem(i)) + 1) % L;
                           return e;
                         }))
        << "direction " << mu;
  }
}

// ---- Conversions
// --------------------------------------------------------------------------------------------
TEST_F(ExprEval, IntegerExpressionIntoRealFieldIsExact) {
  LatticeReal r;
  r = k * j + 3;
  EXPECT_TRUE(allSites(r, [&](int i) {
    site::Real<double> w;
    re(w) = static_cast<double>(ival(k.elem(i)) * ival(j.elem(i)) + 3);
    return w;
  }));
  LatticeReal s = k;  // a field of another site type
  EXPECT_TRUE(allSites(s, [&](int i) {
    site::Real<double> w;
    re(w) = ival(k.elem(i));
    return w;
  }));
}

TEST_F(ExprEval, SinglePrecisionNarrowsToNearestAndWidensExactly) {
  LatticeColorMatrixF f;
  f = u;
  for (int i = 0; i < sites(); ++i)
    for (int w = 0; w < 18; ++w)
      ASSERT_EQ(words(f.elem(i))[w], static_cast<float>(words(u.elem(i))[w]));
  LatticeColorMatrix back;
  back = f;
  EXPECT_TRUE(allSites(back, [&](int i) {
    site::ColorMatrix<double> m;
    for (int w = 0; w < 18; ++w) words(m)[w] = static_cast<double>(words(f.elem(i))[w]);
    return m;
  }));
  LatticeFermionF g;
  g = PETE_identity(psi);
  EXPECT_EQ(words(g.elem(0))[5], static_cast<float>(words(psi.elem(0))[5]));
}

TEST_F(ExprEval, RealIntoComplexAndMatrixIsItsMultipleOfOne) {
  LatticeComplex z;
  z = x * 2.0;
  EXPECT_TRUE(allSites(z, [&](int i) {
    site::Complex<double> c;
    c.elem().elem() = RComplex<double>(re(x.elem(i)) * 2.0, 0.0);
    return c;
  }));
  LatticeColorMatrix m;
  m = x;
  for (int i = 0; i < sites(); ++i)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        const RComplex<double>& e = m.elem(i).elem().elem(a, b);
        ASSERT_EQ(e.real(), a == b ? re(x.elem(i)) : 0.0);
        ASSERT_EQ(e.imag(), 0.0);
      }
}

TEST_F(ExprEval, IntegerIntoSeedIsSplitIntoLimbs) {
  LatticeSeed s;
  s = k * 4096 + 4095 + 4096 * 4096 * 3;
  for (int i = 0; i < sites(); ++i) {
    const int n = ival(k.elem(i)) * 4096 + 4095 + 4096 * 4096 * 3;
    const PSeed<RScalar<int>>& p = s.elem(i).elem();
    ASSERT_EQ(p.elem(0).elem(), n & 4095);
    ASSERT_EQ(p.elem(1).elem(), (n >> 12) & 4095);
    ASSERT_EQ(p.elem(2).elem(), (n >> 24) & 4095);
    ASSERT_EQ(p.elem(3).elem(), 0);
  }
}

// ---- Where an integer meets a real
// -------------------------------------------------------------------------
TEST_F(ExprEval, IntegerIsConvertedWhereItMeetsARealOperand) {
  // ((a * b) * x) * y: two reals, then each integer field in turn.
  Real a(0.1), b(0.7);
  LatticeReal r;
  r = a * b * k * j;
  static_assert(std::is_same<decltype(a * b * k)::Container_t, LatticeReal>::value, "");
  EXPECT_TRUE(allSites(r, [&](int i) {
    site::Real<double> w;
    re(w) = ((0.1 * 0.7) * ival(k.elem(i))) * ival(j.elem(i));
    return w;
  }));
  // x * y * z * w * c: the integer product first, then both parts of c.
  LatticeInteger z = Layout::latticeCoordinate(2), t = Layout::latticeCoordinate(3);
  Complex c = cmplx(Real(0.1), Real(-0.3));
  static_assert(std::is_same<decltype(k * j * z * t)::Container_t, LatticeInteger>::value, "");
  LatticeComplex q;
  q = k * j * z * t * c;
  EXPECT_TRUE(allSites(q, [&](int i) {
    const int p = ival(k.elem(i)) * ival(j.elem(i)) * ival(z.elem(i)) * ival(t.elem(i));
    site::Complex<double> e;
    e.elem().elem() = RComplex<double>(p * 0.1, p * -0.3);
    return e;
  }));
}

TEST_F(ExprEval, IntegerArithmeticStaysIntegerBelowTheNodeWhereItMeetsAReal) {
  // (k / 2) is an integer division; only the quotient meets the real.
  Real h(0.5);
  LatticeReal r;
  r = (k / 2) * h;
  EXPECT_TRUE(allSites(r, [&](int i) {
    site::Real<double> w;
    re(w) = (ival(k.elem(i)) / 2) * 0.5;
    return w;
  }));
}

// ---- The walk
// ------------------------------------------------------------------------------------------------
TEST_F(ExprEval, WalkOfAFieldIsItsSiteAndIdentityCopiesIt) {
  for (int i = 0; i < sites(); ++i) {
    const site::Fermion<double>& s = forEach(psi, EvalLeaf1(i), OpCombine());
    EXPECT_EQ(&s, &psi.elem(i));
    const site::Fermion<double> c = forEach(PETE_identity(psi), EvalLeaf1(i), OpCombine());
    EXPECT_TRUE(sameBits(c, psi.elem(i)));
  }
}

TEST_F(ExprEval, WhereEvaluatesEveryOperandAndSelectsByTheCondition) {
  LatticeBoolean m = k > 0;
  Real s(7.5);
  LatticeReal r;
  r = where(m, x, s);
  EXPECT_TRUE(allSites(r, [&](int i) {
    site::Real<double> w;
    re(w) = ival(k.elem(i)) > 0 ? re(x.elem(i)) : 7.5;
    return w;
  }));
  // Checkerboard of coordinate sums and a time slice, from coordinate fields.
  LatticeInteger c0 = Layout::latticeCoordinate(0), c1 = Layout::latticeCoordinate(1),
                 c2 = Layout::latticeCoordinate(2), c3 = Layout::latticeCoordinate(3);
  Integer t0(2);
  LatticeReal q;
  q = where((c0 + c1 + c2 + c3) % 2 == 0 && c3 == t0, x, y);
  int taken = 0;
  EXPECT_TRUE(allSites(q, [&](int i) {
    int c[4];
    Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
    const bool pick = (c[0] + c[1] + c[2] + c[3]) % 2 == 0 && c[3] == 2;
    taken += pick;
    return pick ? x.elem(i) : y.elem(i);
  }));
  // Plain numbers as the condition: non-zero selects the second operand.
  LatticeReal a, b;
  a = where(0, x, y);
  b = where(1, x, y);
  EXPECT_TRUE(allSites(a, [&](int i) { return y.elem(i); }));
  EXPECT_TRUE(allSites(b, [&](int i) { return x.elem(i); }));
}

TEST_F(ExprEval, GammaFiveOfADifferenceNegatesTheLowerSpins) {
  LatticeFermion d;
  d = GammaConst<Ns, Ns * Ns - 1>() * (psi - chi);
  EXPECT_TRUE(allSites(d, [&](int i) {
    site::Fermion<double> e = psi.elem(i) - chi.elem(i);
    e.elem(2) = -e.elem(2);
    e.elem(3) = -e.elem(3);
    return e;
  }));
}

TEST_F(ExprEval, PeekSelectsTheComponentOfItsTag) {
  for (int s = 0; s < Ns; ++s) {
    LatticeColorVector c;
    c = peekSpin(psi, s);
    EXPECT_TRUE(allSites(c,
                         [&](int i) {
                           site::ColorVector<double> e;
                           e.elem() = psi.elem(i).elem(s);
                           return e;
                         }))
        << "spin " << s;
  }
}

TEST_F(ExprEval, CoordinateFieldsHoldTheSitesCoordinates) {
  for (int mu = 0; mu < Nd; ++mu) {
    LatticeInteger c = Layout::latticeCoordinate(mu);
    for (int i = 0; i < sites(); ++i) {
      int coord[4];
      Layout::siteCoordsOf(Layout::nodeNumber(), i, coord);
      ASSERT_EQ(ival(c.elem(i)), coord[mu]) << "direction " << mu << " site " << i;
    }
  }
}

}  // namespace
