// LatticeFermion fast paths: every shape makes exactly one kernel call and
// gives bit for bit what the generic site loop gives for the same
// statement (evaluated over an unordered subset holding the same sites,
// which no fast path takes); shapes that miss by a little take the generic
// loop and still give the right words; x[s] /= a multiplies by the
// reciprocal. Fields are filled from the global site index, so every
// process count sees the same numbers. A 4^4 lattice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

#include "zam.h"
#include "zam_test_util.h"

using namespace ZAM;

namespace {

::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new zam_test::LayoutEnvironment(4, 4, 4, 4));

typedef site::Fermion<double> FSite;
typedef GammaConst<Ns, Ns * Ns - 1> G5;
constexpr int kWords = 24;

int sites() { return Layout::sitesOnNode(); }

int globalIndex(int i) {
  int c[4];
  Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
  const multi1d<int>& L = Layout::lattSize();
  return c[0] + L[0] * (c[1] + L[1] * (c[2] + L[2] * c[3]));
}

template <class T>
double* words(OLattice<T>& f, int i) {
  return reinterpret_cast<double*>(&f.elem(i));
}
template <class T>
const double* words(const OLattice<T>& f, int i) {
  return reinterpret_cast<const double*>(&f.elem(i));
}

template <class T>
void fill(OLattice<T>& f, int seed) {
  const int n = static_cast<int>(sizeof(T) / sizeof(double));
  for (int i = 0; i < sites(); ++i)
    for (int k = 0; k < n; ++k)
      words(f, i)[k] = std::sin(0.5 + 0.731 * globalIndex(i) + 1.377 * k + 2.219 * seed);
}

double real(const Real& a) { return a.elem().elem().elem().elem(); }

bool inRange(const OrderedSubset& s, int i) { return i >= s.start() && i <= s.end(); }

// The first site at which two fields differ in any bit, or -1.
template <class T>
int firstDifference(const OLattice<T>& p, const OLattice<T>& q) {
  for (int i = 0; i < sites(); ++i)
    if (std::memcmp(&p.elem(i), &q.elem(i), sizeof(T)) != 0) return i;
  return -1;
}

// The operands of every statement, and unordered subsets with the sites of
// all and of odd, which take the generic loop.
struct Operands {
  Operands() : a(0.375), b(-1.25), w(0.6875) {
    fill(x0, 1);
    fill(y, 2);
    fill(z, 3);
    c.elem().elem().elem() = RComplex<double>(0.3125, -0.8125);
    allU.make(SetAllFunc());
    rbU.make(SetRBFunc());
  }
  LatticeFermion x0, y, z;  // x0: the destination's value before the statement
  Real a, b;
  Complex c;
  double w;
  UnorderedSet allU, rbU;
};

// ---- Every shape against the generic loop ---------------------------------------------------
// A statement written once and run three ways: on the whole field, on the
// view x[s] of an ordered subset, and on the view of an unordered subset
// (the generic loop). X is the destination; the right-hand side may use it.
struct Case {
  const char* text;
  int fieldCalls;  // kernel calls of the whole-field form
  int viewCalls;   // kernel calls of the view form
  void (*field)(LatticeFermion& X, const Operands& f);
  void (*view)(LatticeFermion& X, const OrderedSubset& s, const Operands& f);
  void (*generic)(LatticeFermion& X, const UnorderedSubset& s, const Operands& f);
  // Expected word k of site i for the near misses (checked independently of
  // the engine), given the destination's old word; null for the shapes.
  double (*word)(const Operands& f, int i, int k, double old);
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.text; }

#define BIND_OPERANDS                                            \
  [[maybe_unused]] const LatticeFermion& y = f.y;                \
  [[maybe_unused]] const LatticeFermion& z = f.z;                \
  [[maybe_unused]] const Real& a = f.a;                          \
  [[maybe_unused]] const Real& b = f.b;                          \
  [[maybe_unused]] const Complex& c = f.c;                       \
  [[maybe_unused]] const double w = f.w;                         \
  [[maybe_unused]] const G5 g5{};

#define CASE_WITH(FIELD_CALLS, VIEW_CALLS, WORD, OP, ...)                                 \
  Case {                                                                                  \
    #OP " " #__VA_ARGS__, FIELD_CALLS, VIEW_CALLS,                                        \
        [](LatticeFermion& X, const Operands& f) {                                        \
          BIND_OPERANDS X OP __VA_ARGS__;                                                 \
        },                                                                                \
        [](LatticeFermion& X, const OrderedSubset& s, const Operands& f) {                \
          BIND_OPERANDS X[s] OP __VA_ARGS__;                                              \
        },                                                                                \
        [](LatticeFermion& X, const UnorderedSubset& s, const Operands& f) {              \
          BIND_OPERANDS X[s] OP __VA_ARGS__;                                              \
        },                                                                                \
        WORD                                                                              \
  }
#define FAST(OP, ...) CASE_WITH(1, 1, nullptr, OP, __VA_ARGS__)
#define NEAR(WORD, OP, ...) CASE_WITH(0, 0, WORD, OP, __VA_ARGS__)

// Word helpers of the near misses.
double yw(const Operands& f, int i, int k) { return words(f.y, i)[k]; }
double zw(const Operands& f, int i, int k) { return words(f.z, i)[k]; }
bool upper(int k) { return k < 12; }
// Word k of i*v for the complex pairs of v: (-im, re).
double timesIWord(const LatticeFermion& v, int i, int k) {
  const double* p = words(v, i);
  return k % 2 == 0 ? -p[k + 1] : p[k - 1];
}

const Case kCases[] = {
    // Scaling, sums and differences.
    FAST(=, a * y),
    FAST(=, y * a),
    FAST(=, Real(0.5) * y),  // an explicitly constructed temporary is a named leaf too
    FAST(=, a * X),
    FAST(*=, a),
    CASE_WITH(0, 1, nullptr, *=, w),  // a plain number: views only
    FAST(+=, y),
    FAST(-=, y),
    FAST(=, y - z),
    FAST(+=, a * y),
    FAST(+=, y * a),
    FAST(+=, a * X),
    FAST(-=, a * y),
    FAST(=, y + a * z),
    FAST(=, y - z * a),
    FAST(=, a * y + b * z),
    FAST(=, a * X + b * y),
    FAST(=, a * y - b * z),
    // Complex multiples.
    FAST(+=, c * y),
    FAST(+=, y * c),
    FAST(-=, c * y),
    FAST(-=, y * c),
    // Chiral projections.
    FAST(-=, chiralProjectPlus(y)),
    FAST(-=, chiralProjectMinus(y)),
    FAST(+=, a * chiralProjectPlus(y)),
    FAST(+=, a * chiralProjectMinus(y)),
    FAST(-=, a * chiralProjectPlus(y)),
    FAST(-=, a * chiralProjectMinus(y)),
    FAST(=, y - a * chiralProjectPlus(z)),
    FAST(=, y - a * chiralProjectMinus(z)),
    FAST(=, a * y - chiralProjectPlus(z)),
    FAST(=, a * y + b * chiralProjectPlus(z)),
    FAST(=, a * y + b * chiralProjectMinus(z)),
    FAST(=, a * y - b * chiralProjectPlus(z)),
    FAST(=, a * y - b * chiralProjectMinus(z)),
    // gamma_5.
    FAST(=, a * (g5 * y)),
    FAST(=, a * y + b * (g5 * z)),
    FAST(=, y - a * (g5 * z)),
    FAST(=, g5 * (a * y - b * z)),
    FAST(=, a * y + b * (g5 * timesI(z))),
    FAST(=, a * y - b * (g5 * timesI(z))),
    FAST(+=, a * (g5 * timesI(y))),
    FAST(-=, a * (g5 * timesI(y))),
    FAST(+=, a * (g5 * timesI(X))),

    // Near misses: the generic loop.
    NEAR([](const Operands& f, int i, int k,
            double) { return real(f.a) * yw(f, i, k) + f.w * zw(f, i, k); },
         =, a * y + w * z),
    NEAR([](const Operands& f, int i, int k,
            double) { return std::sqrt(real(f.a)) * yw(f, i, k); },
         =, sqrt(a) * y),
    NEAR([](const Operands& f, int i, int k,
            double) { return real(f.a) * (yw(f, i, k) - zw(f, i, k)); },
         =, a * (y - z)),
    NEAR(
        [](const Operands& f, int i, int k, double) {
          const double t = real(f.b) * timesIWord(f.z, i, k);
          return real(f.a) * yw(f, i, k) + (upper(k) ? t : -t);
        },
        =, a * y + g5 * (b * timesI(z))),
    NEAR(
        [](const Operands& f, int i, int k, double) {
          const double g = upper(k) ? zw(f, i, k) : -zw(f, i, k);
          return real(f.a) * yw(f, i, k) - real(f.b) * g;
        },
        =, a * y - b * (g5 * z)),
    NEAR(
        [](const Operands& f, int i, int k, double) {
          const double g = upper(k) ? zw(f, i, k) : -zw(f, i, k);
          return real(f.a) * yw(f, i, k) + real(f.b) * g;
        },
        =, a * y + b * (Gamma(15) * z)),
    NEAR([](const Operands& f, int i, int k, double old) { return old - 0.5 * yw(f, i, k); },
         -=, 0.5 * y),
    NEAR([](const Operands& f, int i, int k, double) { return -real(f.a) * yw(f, i, k); }, =,
         (-a) * y),
    NEAR([](const Operands& f, int i, int k, double) { return -yw(f, i, k); }, =, -y),
    NEAR([](const Operands& f, int, int, double old) { return old * (real(f.a) + real(f.b)); },
         *=, a + b),
    NEAR(
        [](const Operands& f, int i, int k, double old) {
          const RComplex<double>& cv = f.c.elem().elem().elem();
          const double cr = cv.real() * real(f.a);
          const double ci = cv.imag() * real(f.a);
          const double* p = words(f.y, i) + (k & ~1);
          return old + (k % 2 == 0 ? cr * p[0] - ci * p[1] : cr * p[1] + ci * p[0]);
        },
        +=, (c * a) * y),
};

class FastPathShapes : public ::testing::TestWithParam<Case> {};

TEST_P(FastPathShapes, OneKernelCallAndTheGenericValue) {
  const Case& cs = GetParam();
  Operands f;
  const OrderedSubset* ordered[] = {&all, &odd};
  const UnorderedSubset* unordered[] = {&f.allU[0], &f.rbU[1]};
  for (int form = 0; form < 2; ++form) {
    SCOPED_TRACE(form == 0 ? "whole field" : "view of odd");
    const OrderedSubset& s = *ordered[form];
    LatticeFermion fast(f.x0), generic(f.x0);
    const unsigned long long before = FastPath::kernelCalls();
    if (form == 0)
      cs.field(fast, f);
    else
      cs.view(fast, s, f);
    const unsigned long long between = FastPath::kernelCalls();
    cs.generic(generic, *unordered[form], f);
    EXPECT_EQ(between - before, static_cast<unsigned long long>(form == 0 ? cs.fieldCalls
                                                                            : cs.viewCalls));
    EXPECT_EQ(FastPath::kernelCalls(), between) << "the unordered view took a fast path";
    EXPECT_EQ(firstDifference(fast, generic), -1);
    for (int i = 0; i < sites(); ++i) {
      for (int k = 0; k < kWords; ++k) {
        const double old = words(f.x0, i)[k];
        const double got = words(fast, i)[k];
        if (!inRange(s, i)) {
          ASSERT_EQ(std::memcmp(&got, &old, sizeof(double)), 0) << "outside the subset, site " << i;
        } else if (cs.word != nullptr) {
          ASSERT_EQ(got, cs.word(f, i, k, old)) << "site " << i << " word " << k;
        }
      }
    }
  }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string n = "c" + std::to_string(info.index) + "_";
  for (const char* p = info.param.text; *p; ++p) {
    const char ch = *p;
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))
      n += ch;
    else if (ch == '+')
      n += "P";
    else if (ch == '-')
      n += "M";
    else if (ch == '*')
      n += "T";
    else if (ch == '=')
      n += "E";
  }
  return n;
}

INSTANTIATE_TEST_SUITE_P(Shapes, FastPathShapes, ::testing::ValuesIn(kCases), caseName);

// ---- Independent checks of a few shapes ------------------------------------------------------
class FastPaths : public ::testing::Test {
 protected:
  Operands f;
  unsigned long long calls0 = 0;
  void SetUp() override { calls0 = FastPath::kernelCalls(); }
  unsigned long long calls() const { return FastPath::kernelCalls() - calls0; }
};

TEST_F(FastPaths, Gamma5WithUnitCoefficientNegatesTheLowerHalf) {
  LatticeFermion x(f.x0);
  Real one(1.0);
  x[even] = one * (G5() * f.y);
  EXPECT_EQ(calls(), 1u);
  for (int i = 0; i < sites(); ++i)
    for (int k = 0; k < kWords; ++k) {
      const double y = words(f.y, i)[k];
      const double expect = !inRange(even, i) ? words(f.x0, i)[k] : (k < 12 ? y : -y);
      ASSERT_EQ(words(x, i)[k], expect) << i << " " << k;
    }
}

TEST_F(FastPaths, ChiralUpdatesChangeOnlyTheirHalf) {
  LatticeFermion p(f.x0), m(f.x0);
  p[odd] -= f.a * chiralProjectPlus(f.y);
  m[odd] -= chiralProjectMinus(f.y);
  EXPECT_EQ(calls(), 2u);
  for (int i = odd.start(); i <= odd.end(); ++i)
    for (int k = 0; k < kWords; ++k) {
      const double x = words(f.x0, i)[k], y = words(f.y, i)[k];
      ASSERT_EQ(words(p, i)[k], k < 12 ? x - real(f.a) * y : x) << i << " " << k;
      ASSERT_EQ(words(m, i)[k], k < 12 ? x : x - y) << i << " " << k;
    }
}

TEST_F(FastPaths, AddingAMultipleOfItselfScalesByOnePlusA) {
  LatticeFermion x(f.x0);
  x += f.a * x;
  EXPECT_EQ(calls(), 1u);
  for (int i = 0; i < sites(); ++i)
    for (int k = 0; k < kWords; ++k)
      ASSERT_NEAR(words(x, i)[k], (1.0 + real(f.a)) * words(f.x0, i)[k], 1e-15);
}

TEST_F(FastPaths, ZeroCoefficientAndEmptySubsetLeaveTheDestination) {
  LatticeFermion x(f.x0);
  Real zero(0.0);
  x[odd] -= zero * f.y;
  const OrderedSubset empty;  // start 0, end -1
  ASSERT_LT(empty.end(), empty.start());
  x[empty] = f.a * f.y;
  x[empty] -= f.a * chiralProjectPlus(f.y);
  x[empty] /= f.a;
  EXPECT_EQ(calls(), 4u);  // one call each, of length 0 for the empty range
  EXPECT_EQ(firstDifference(x, f.x0), -1);
}

TEST_F(FastPaths, DivisionOfAViewMultipliesByTheReciprocal) {
  Real three(3.0);
  LatticeFermion v(f.x0), whole(f.x0);
  v[odd] /= three;
  EXPECT_EQ(calls(), 1u);
  whole /= three;  // the whole-field operator divides, through the generic loop
  EXPECT_EQ(calls(), 1u);
  const double r = 1.0 / 3.0;
  bool differs = false;
  for (int i = 0; i < sites(); ++i)
    for (int k = 0; k < kWords; ++k) {
      const double x = words(f.x0, i)[k];
      ASSERT_EQ(words(whole, i)[k], x / 3.0);
      ASSERT_EQ(words(v, i)[k], inRange(odd, i) ? x * r : x);
      differs = differs || (inRange(odd, i) && x * r != x / 3.0);
    }
  // The two roundings do differ somewhere, so the checks above tell them apart.
  EXPECT_TRUE(differs);
}

TEST_F(FastPaths, ConstructionAndDirectEvaluateTakeTheShapes) {
  LatticeFermion t(f.a * f.y);
  EXPECT_EQ(calls(), 1u);
  LatticeFermion u(f.x0);
  evaluate(u, OpAssign(), f.y - f.z, even);
  EXPECT_EQ(calls(), 2u);
  LatticeFermion t2(f.x0), u2(f.x0);
  t2[f.allU[0]] = f.a * f.y;
  u2[f.rbU[0]] = f.y - f.z;
  EXPECT_EQ(calls(), 2u);
  EXPECT_EQ(firstDifference(t, t2), -1);
  EXPECT_EQ(firstDifference(u, u2), -1);
}

TEST_F(FastPaths, OtherSiteTypesTakeTheGenericLoop) {
  LatticeStaggeredFermion xs, ys;
  fill(xs, 4);
  fill(ys, 5);
  const LatticeStaggeredFermion old(xs);
  xs[odd] += f.a * ys;
  LatticeStaggeredFermion zs = f.a * ys;
  EXPECT_EQ(calls(), 0u);
  for (int i = 0; i < sites(); ++i)
    for (int k = 0; k < 6; ++k) {
      const double y = words(ys, i)[k], x = words(old, i)[k];
      ASSERT_EQ(words(xs, i)[k], inRange(odd, i) ? x + real(f.a) * y : x);
      ASSERT_EQ(words(zs, i)[k], real(f.a) * y);
    }
}

}  // namespace
