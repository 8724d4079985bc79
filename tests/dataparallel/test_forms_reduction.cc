// Global reductions of the physics code and the masked copy: for every
// form, the site value summed, the sites (every on-node site in order, or
// the subset's site table), the precision, and exactly one global sum of
// all the words of the result, which the global-sum counter shows. Each
// value must equal, bit for bit, a reference loop that adds the site
// values in that order and then makes the same global sum; sums of one
// value communicate nothing.
#include <gtest/gtest.h>

#include "same_bits.h"
#include "forms_test_util.h"

using namespace forms_test;
using veltra_test::sameOnEveryNode;

namespace {

class ReductionForms : public ::testing::Test {
 protected:
  void SetUp() override {
    fill(P, 1);
    fill(P2, 2);
    fill(z, 3);
    fill(z2, 4);
    fill(z3, 5);
    fill(r, 6);
    fill(A, 7);
    fill(Bm, 8);
    fill(U, 9);
    fill(f1, 10);
    fill(f2, 11);
    fill(s1, 12);
    fill(s2, 13);
    fill(S, 14);
    a = -0.8125;
    c.elem() = zsite({1.5, -2.5});
  }
  LatticePropagator P, P2;
  LatticeComplex z, z2, z3;
  LatticeReal r;
  LatticeColorMatrix A, Bm, U;
  LatticeFermion f1, f2;
  LatticeStaggeredFermion s1, s2;
  SpinMatrix S;
  Real a;
  Complex c;
};

// The sites a reduction visits: every on-node site in order, or the site table.
std::vector<int> allSites() {
  std::vector<int> v;
  for (int i = 0; i < sites(); ++i) v.push_back(i);
  return v;
}
std::vector<int> tableOf(const Subset& s) {
  std::vector<int> v;
  for (int k = 0; k < s.numSiteTable(); ++k) v.push_back(s.siteTable()[k]);
  return v;
}

// Adds the site values word by word over the sites, from zero, then makes
// one global sum of all the words.
template <class T, class F>
T referenceSum(const std::vector<int>& at, F value) {
  T acc;
  double* w = reinterpret_cast<double*>(&acc);
  const int n = int(sizeof(T) / sizeof(double));
  for (int k = 0; k < n; ++k) w[k] = 0.0;
  for (int i : at) {
    const T v = value(i);
    const double* x = reinterpret_cast<const double*>(&v);
    for (int k = 0; k < n; ++k) w[k] += x[k];
  }
  Internal::globalSumArray(w, n);
  return acc;
}

// Runs one reduction and checks that it made exactly one global sum.
template <class F>
auto once(F f) {
  const long before = Internal::globalSumCount();
  auto result = f();
  EXPECT_EQ(Internal::globalSumCount() - before, 1) << "global sums made by one reduction";
  return result;
}

template <class T>
bool bitsEqual(const T& x, const T& y) {
  return std::memcmp(&x, &y, sizeof(T)) == 0;
}

TEST_F(ReductionForms, SumsOverAllSitesAndOverSubsets) {
  const std::vector<int> every = allSites();
  // sum(P): all 288 doubles.
  Propagator sp = once([&] { return sum(P); });
  EXPECT_TRUE(bitsEqual(sp.elem(), referenceSum<PSite>(every, [&](int i) { return P.elem(i); })));
  EXPECT_TRUE(sameOnEveryNode(&sp, sizeof(sp)));

  // norm2 of a complex field: the sum of localNorm2 over all sites.
  Real n2 = once([&] { return norm2(z); });
  EXPECT_TRUE(bitsEqual(n2.elem(), referenceSum<RSite>(every, [&](int i) {
    const Cx x = cxOf(z.elem(i));
    return rsite(x.re * x.re + x.im * x.im);
  })));

  // a z1 + z2 - z3.
  Complex s3 = once([&] { return sum(a * z + z2 - z3); });
  EXPECT_TRUE(bitsEqual(s3.elem(), referenceSum<ZSite>(every, [&](int i) {
    return zsite((dOf(a) * cxOf(z.elem(i)) + cxOf(z2.elem(i))) - cxOf(z3.elem(i)));
  })));

  // localNorm2 of the chiral rows: rows 2 and 3 of P1, rows 0 and 1 of P2.
  Real ch = once([&] { return sum(localNorm2(chiralProjectMinus(P) + chiralProjectPlus(P2))); });
  EXPECT_TRUE(bitsEqual(ch.elem(), referenceSum<RSite>(every, [&](int i) {
    CP x = toC<144>(P2.elem(i));
    const CP y = toC<144>(P.elem(i));
    for (int k = 72; k < 144; ++k) x[k] = y[k];
    return rsite(lnorm2P(x));
  })));

  // Over the site tables of an ordered and an unordered subset.
  const Subset* subsets[] = {&rb[1], &mcb[5]};
  for (const Subset* sub : subsets) {
    SCOPED_TRACE(sub->hasOrderedRep() ? "ordered subset" : "unordered subset");
    const std::vector<int> at = tableOf(*sub);
    Real sr = once([&] { return sum(r, *sub); });
    EXPECT_TRUE(bitsEqual(sr.elem(), referenceSum<RSite>(at, [&](int i) { return r.elem(i); })));

    Real tr = once([&] { return sum(real(trace(A * Bm)), *sub); });
    EXPECT_TRUE(bitsEqual(tr.elem(), referenceSum<RSite>(at, [&](int i) {
      // sum over i and k of Re(A_ik B_ki), row of A outermost.
      const CM x = toC<9>(A.elem(i)), y = toC<9>(Bm.elem(i));
      double s = x[0].re * y[0].re - x[0].im * y[0].im;
      for (int k = 1; k < 9; ++k) {
        const Cx p = x[k], q = y[3 * (k % 3) + k / 3];
        s += p.re * q.re - p.im * q.im;
      }
      return rsite(s);
    })));

    for (int n : {5, 15}) {
      Complex ip = once([&] { return sum(localInnerProduct(f1, Gamma(n) * f2), *sub); });
      EXPECT_TRUE(bitsEqual(ip.elem(), referenceSum<ZSite>(at, [&](int i) {
        const CF x = toC<12>(f1.elem(i)), y = spinTimesF(gammaN(n), toC<12>(f2.elem(i)));
        // each spin component's colour sum first, then added in spin order
        Cx s{0, 0};
        for (int sp = 0; sp < 4; ++sp) {
          Cx t = adjMul(x[3 * sp], y[3 * sp]);
          for (int col = 1; col < 3; ++col) t += adjMul(x[3 * sp + col], y[3 * sp + col]);
          s = sp == 0 ? t : s + t;
        }
        return zsite(s);
      }))) << n;
    }

    // S (adj(U) P), summed over the table; site values from the same form.
    LatticePropagator sap = S * (adj(U) * P);
    Propagator ssap = once([&] { return sum(S * (adj(U) * P), *sub); });
    EXPECT_TRUE(bitsEqual(ssap.elem(), referenceSum<PSite>(at, [&](int i) { return sap.elem(i); })));
    for (int i : at)
      ASSERT_TRUE(siteMatches(sap.elem(i),
                              fromC<PSite>(smulP(toC<16>(S.elem()),
                                                 colourTimesP(cadj(toC<9>(U.elem(i))), toC<144>(P.elem(i))))),
                              1e-14));

    // Staggered fields: real inner product, norms, norm of a difference.
    auto lipr3 = [](const CV& x, const CV& y) {
      double s = x[0].re * y[0].re + x[0].im * y[0].im;
      for (int k = 1; k < 3; ++k) s += x[k].re * y[k].re + x[k].im * y[k].im;
      return s;
    };
    Real sip = once([&] { return sum(localInnerProductReal(s1, s2), *sub); });
    EXPECT_TRUE(bitsEqual(sip.elem(), referenceSum<RSite>(at, [&](int i) {
      return rsite(lipr3(toC<3>(s1.elem(i)), toC<3>(s2.elem(i))));
    })));
    Real sn = once([&] { return norm2(s1, *sub); });
    Real sn2 = once([&] { return sum(localNorm2(s1), *sub); });
    EXPECT_TRUE(bitsEqual(sn.elem(), sn2.elem()));
    EXPECT_TRUE(bitsEqual(sn.elem(), referenceSum<RSite>(at, [&](int i) {
      const CV x = toC<3>(s1.elem(i));
      return rsite(lipr3(x, x));
    })));
    Real sd = once([&] { return sum(localNorm2(s1 - s2), *sub); });
    EXPECT_TRUE(bitsEqual(sd.elem(), referenceSum<RSite>(at, [&](int i) {
      const CV x = toC<3>(s1.elem(i)) - toC<3>(s2.elem(i));
      return rsite(lipr3(x, x));
    })));
    Real fd = once([&] { return sum(localNorm2(f1 - f2), *sub); });
    EXPECT_TRUE(bitsEqual(fd.elem(), referenceSum<RSite>(at, [&](int i) {
      const CF x = toC<12>(f1.elem(i)) - toC<12>(f2.elem(i));
      // spin component by spin component, each colour sum first
      double s = 0;
      for (int sp = 0; sp < 4; ++sp) {
        double t = x[3 * sp].re * x[3 * sp].re + x[3 * sp].im * x[3 * sp].im;
        for (int col = 1; col < 3; ++col)
          t += x[3 * sp + col].re * x[3 * sp + col].re + x[3 * sp + col].im * x[3 * sp + col].im;
        s = sp == 0 ? t : s + t;
      }
      return rsite(s);
    })));
  }
}

TEST_F(ReductionForms, IntegerSumsAreExactAndUseTheIntegerGlobalSum) {
  LatticeInteger one = 1;
  const Subset* subsets[] = {&all, &rb[0], &mcb[9]};
  for (const Subset* sub : subsets) {
    Integer n = once([&] { return sum(one, *sub); });
    int local = sub->numSiteTable();
    Internal::globalSum(local);
    EXPECT_EQ(n.elem().elem().elem().elem(), local);
  }
  Integer everything = once([&] { return sum(one); });
  EXPECT_EQ(everything.elem().elem().elem().elem(), Layout::vol());
  // A coordinate field: sum over the lattice of the time coordinate.
  LatticeInteger t = Layout::latticeCoordinate(3);
  Integer st = once([&] { return sum(t); });
  const int L = Layout::lattSize()[3];
  EXPECT_EQ(st.elem().elem().elem().elem(), (Layout::vol() / L) * (L * (L - 1) / 2));
}

TEST_F(ReductionForms, SumsOfOneValuesDoNotCommunicate) {
  const long before = Internal::globalSumCount();
  Complex sc = sum(c);
  Real sn = sum(localNorm2(c));
  Real sa = sum(a * a);
  EXPECT_EQ(Internal::globalSumCount(), before);
  EXPECT_TRUE(bitsEqual(sc.elem(), c.elem()));
  const Cx x = cxOf(c);
  EXPECT_EQ(dOf(sn), x.re * x.re + x.im * x.im);  // not times the nodes or sites
  EXPECT_EQ(dOf(sa), dOf(a) * dOf(a));
}

// Time slices, plus one colour that no site has.
struct SlicesAndAnEmptyOne : public SetFunc {
  int operator()(const multi1d<int>& x) const override { return x[3]; }
  int numSubsets() const override { return Layout::lattSize()[3] + 1; }
};

TEST_F(ReductionForms, SumMultiMakesOneGlobalSumForTheWholeArray) {
  UnorderedSet slices;
  slices.make(SlicesAndAnEmptyOne());
  const int n = slices.numSubsets();
  const multi1d<int>& colour = slices.latticeColoring();
  auto perColour = [&](auto value, auto zeroSite) {
    typedef decltype(zeroSite) T;
    const int words = int(sizeof(T) / sizeof(double));
    std::vector<double> acc(size_t(n) * words, 0.0);
    for (int i = 0; i < sites(); ++i) {
      const T v = value(i);
      const double* x = reinterpret_cast<const double*>(&v);
      for (int k = 0; k < words; ++k) acc[size_t(colour[i]) * words + k] += x[k];
    }
    Internal::globalSumArray(acc.data(), n * words);
    return acc;
  };
  {
    multi1d<Real> got = once([&] { return sumMulti(r, slices); });
    ASSERT_EQ(got.size(), n);
    const std::vector<double> want = perColour([&](int i) { return r.elem(i); }, RSite());
    for (int t = 0; t < n; ++t) EXPECT_TRUE(bitsEqual(dOf(got[t]), want[t])) << t;
    EXPECT_EQ(dOf(got[n - 1]), 0.0);
    // The entries add up to the sum over all sites.
    double total = 0;
    for (int t = 0; t < n; ++t) total += dOf(got[t]);
    EXPECT_NEAR(total, dOf(sum(r)), 1e-12);
  }
  {
    multi1d<Real> got = once([&] { return sumMulti(localNorm2(z), slices); });
    const std::vector<double> want = perColour(
        [&](int i) {
          const Cx x = cxOf(z.elem(i));
          return rsite(x.re * x.re + x.im * x.im);
        },
        RSite());
    for (int t = 0; t < n; ++t) EXPECT_TRUE(bitsEqual(dOf(got[t]), want[t])) << t;
  }
  {
    multi1d<Propagator> got = once([&] { return sumMulti(P, slices); });
    const std::vector<double> want = perColour([&](int i) { return P.elem(i); }, PSite());
    for (int t = 0; t < n; ++t)
      EXPECT_EQ(std::memcmp(&got[t].elem(), &want[size_t(t) * 288], sizeof(PSite)), 0) << t;
    EXPECT_TRUE(sameOnEveryNode(&got[0], sizeof(PSite) * size_t(n)));
  }
}

TEST_F(ReductionForms, RealInnerProductOfArraysIsOneGlobalSum) {
  multi1d<LatticeFermion> x(3), y(4);
  for (int k = 0; k < 3; ++k) fill(x[k], 50 + k);
  for (int k = 0; k < 4; ++k) fill(y[k], 60 + k);
  NodeZeroRange part(1, 40);
  const OrderedSubset* subsets[] = {&all, &rb[1], &part.s};
  for (const OrderedSubset* s : subsets) {
    Real got = once([&] { return innerProductReal(x, y, *s); });
    // One zam_lcdotr per position over the range, added in position order.
    double total = 0;
    const int nv = 4 * (s->end() - s->start() + 1);
    for (int k = 0; k < x.size(); ++k) {
      double local = 0;
      zam_lcdotr(&local, reinterpret_cast<const double*>(x[k].getF() + s->start()),
                 reinterpret_cast<const double*>(y[k].getF() + s->start()), nv);
      total += local;
    }
    Internal::globalSumArray(&total, 1);
    EXPECT_TRUE(bitsEqual(dOf(got), total));
    // The value, against a plain loop over the doubles of the range.
    double plain = 0;
    for (int k = 0; k < x.size(); ++k)
      for (int i = s->start(); i <= s->end(); ++i) {
        const double* p = reinterpret_cast<const double*>(&x[k].elem(i));
        const double* q = reinterpret_cast<const double*>(&y[k].elem(i));
        for (int w = 0; w < 24; ++w) plain += p[w] * q[w];
      }
    Internal::globalSumArray(&plain, 1);
    EXPECT_NEAR(dOf(got), plain, 1e-12 * (1 + std::fabs(plain)));
  }
  // Arrays of length zero give 0, after their one global sum.
  multi1d<LatticeFermion> none;
  Real zeroLength = once([&] { return innerProductReal(none, none, all); });
  EXPECT_EQ(dOf(zeroLength), 0.0);
}

TEST_F(ReductionForms, CopymaskCopiesWholePropagatorsWhereTheMaskIsTrue) {
  LatticePropagator d = P;
  LatticeBoolean no = false, yes = true, some;
  fill(some, 70);
  const long before = Internal::globalSumCount();
  copymask(d, no, P2);
  for (int i = 0; i < sites(); ++i) ASSERT_TRUE(bitsEqual(d.elem(i), P.elem(i)));
  copymask(d, some, P2);
  for (int i = 0; i < sites(); ++i)
    ASSERT_TRUE(bitsEqual(d.elem(i), bval(some.elem(i)) ? P2.elem(i) : P.elem(i)));
  copymask(d, yes, P2);
  for (int i = 0; i < sites(); ++i) ASSERT_TRUE(bitsEqual(d.elem(i), P2.elem(i)));
  EXPECT_EQ(Internal::globalSumCount(), before);
}

}  // namespace
