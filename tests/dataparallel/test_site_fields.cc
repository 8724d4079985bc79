// Field containers: every standard lattice field type is allocated from the
// lattice allocator as one aligned contiguous block, zeroed, copied and
// given back; value and conversion constructors; one-value containers;
// subset views. Runs on a 4x4x4x4 lattice on every process count.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "zam_layout.h"
#include "zam_multi.h"
#include "zam_subset.h"
#include "zam_test_util.h"
#include "zam_types.h"

using namespace ZAM;

namespace {

// The namespace-scope initialiser hands the environment to gtest before any test body runs. Gtest
// owns the object and deletes it, so nothing here may free it.
const ::testing::Environment* const layout_env =
    ::testing::AddGlobalTestEnvironment(new zam_test::LayoutEnvironment(4, 4, 4, 4));

// The allocator is a process-wide singleton, so tests compare against a count taken at their own
// start instead of an absolute number.
std::size_t liveBlocks() { return Allocator::theZAMAllocator::Instance().numBlocks(); }

// Every byte of site i set to a pattern of i.
template <class F>
void fillPattern(F& x) {
  typedef typename F::Subtype_t T;
  // The byte value lies in 1 to 200, so a filled field cannot pass allZero. Site 0 gets 1, site
  // 199 gets 200 and site 200 gets 1 again.
  for (int i = 0; i < Layout::sitesOnNode(); ++i)
    std::memset(static_cast<void*>(&x.elem(i)), 1 + i % 200, sizeof(T));
}
template <class F>
bool sameSites(const F& a, const F& b) {
  // Comparing the node's sites as one run of bytes relies on contiguous storage. It is stricter
  // than numeric equality: 0.0 and -0.0 count as different.
  return std::memcmp(a.getF(), b.getF(), sizeof(typename F::Subtype_t) * Layout::sitesOnNode()) ==
         0;
}
template <class F>
bool allZero(const F& a) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a.getF());
  for (std::size_t k = 0; k < sizeof(typename F::Subtype_t) * Layout::sitesOnNode(); ++k)
    if (p[k] != 0) return false;
  return true;
}

template <class F>
class FieldLifecycle : public ::testing::Test {};

typedef ::testing::Types<LatticeFermion, LatticePropagator, LatticeColorMatrix, LatticeColorVector,
                         LatticeStaggeredFermion, LatticeStaggeredPropagator, LatticeSpinMatrix,
                         LatticeSpinVector, LatticeComplex, LatticeReal, LatticeInteger,
                         LatticeBoolean, LatticeSeed, LatticeColorMatrixF, LatticePropagatorF,
                         LatticeColorVectorF, LatticeFermionF, LatticeStaggeredFermionF,
                         LatticeStaggeredPropagatorF, LatticeComplexF, LatticeRealF>
    FieldTypes;
TYPED_TEST_SUITE(FieldLifecycle, FieldTypes);

}  // namespace

TYPED_TEST(FieldLifecycle, CreateZeroCopyDestroy) {
  typedef TypeParam F;
  typedef typename F::Subtype_t T;
  const std::size_t before = liveBlocks();
  {
    F a;
    EXPECT_EQ(liveBlocks(), before + 1);
    // The address is checked as an integer, so a remainder of 0 modulo 16 means the block starts
    // on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.getF()) % 16, 0u);
    const int last = Layout::sitesOnNode() - 1;
    // The byte distance between first and last site shows there are no gaps. With 256 sites on one
    // process and 192-byte fermions it is 255 * 192 = 48960.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&a.elem(last)) -
                  reinterpret_cast<const unsigned char*>(&a.elem(0)),
              std::ptrdiff_t(last * sizeof(T)));
    fillPattern(a);

    // Copy construction must take a block of its own. Sharing a's block would fail both the count
    // and the pointer comparison.
    F b(a);
    EXPECT_EQ(liveBlocks(), before + 2);
    EXPECT_NE(b.getF(), a.getF());
    EXPECT_TRUE(sameSites(a, b));

    b = zero;
    EXPECT_TRUE(allZero(b));
    // The pattern in a must survive zeroing b, which proves that the two fields share no storage.
    EXPECT_FALSE(allZero(a));
    b = a;
    EXPECT_TRUE(sameSites(a, b));
    // Self-assignment must keep the contents; a still holds the pattern and serves as the
    // reference.
    b = b;
    EXPECT_TRUE(sameSites(a, b));

    F c(zero);
    EXPECT_TRUE(allZero(c));
    zero_rep(a);
    EXPECT_TRUE(allZero(a));
    // Three blocks for a, b and c: the assignments and the zeroing in between reused existing
    // storage.
    EXPECT_EQ(liveBlocks(), before + 3);

    OScalar<T> s(zero);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&s.elem());
    for (std::size_t k = 0; k < sizeof(T); ++k) EXPECT_EQ(p[k], 0);
    OScalar<T> t(s);
    EXPECT_EQ(std::memcmp(&t.elem(), &s.elem(), sizeof(T)), 0);
    EXPECT_EQ(liveBlocks(), before + 3);  // one-value containers never allocate
  }
  // The inner scope has ended, so the destructors must have returned all three blocks.
  EXPECT_EQ(liveBlocks(), before);
}

TEST(FieldValues, ConstructedFromValues) {
  LatticeReal x(2.0);
  LatticeInteger k(3);
  LatticeBoolean b(true);
  LatticeColorMatrix u(Real(1.0));
  LatticeSpinMatrix g(1.0);
  LatticeSeed seed(11);
  LatticeComplex z(zero);
  Complex c;
  // The three elem() calls strip the one-value container, the spin level and the colour level,
  // leaving the complex number itself.
  c.elem().elem().elem() = RComplex<double>(0.5, -4.0);
  z = c;
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    ASSERT_EQ(x.elem(i).elem().elem().elem(), 2.0);
    ASSERT_EQ(k.elem(i).elem().elem().elem(), 3);
    ASSERT_TRUE(toBool(b.elem(i)));
    for (int r = 0; r < 3; ++r)
      for (int q = 0; q < 3; ++q) {
        ASSERT_EQ(u.elem(i).elem().elem(r, q).real(), r == q ? 1.0 : 0.0);
        ASSERT_EQ(u.elem(i).elem().elem(r, q).imag(), 0.0);
      }
    for (int r = 0; r < 4; ++r)
      for (int q = 0; q < 4; ++q) ASSERT_EQ(g.elem(i).elem(r, q).elem().real(), r == q ? 1.0 : 0.0);
    ASSERT_EQ(seed.elem(i).elem().elem(0).elem(), 11);
    for (int l = 1; l < 4; ++l) ASSERT_EQ(seed.elem(i).elem().elem(l).elem(), 0);
    ASSERT_EQ(z.elem(i).elem().elem().real(), 0.5);
    ASSERT_EQ(z.elem(i).elem().elem().imag(), -4.0);
  }
  x = 5;
  EXPECT_EQ(x.elem(0).elem().elem().elem(), 5.0);
}

TEST(FieldValues, PrecisionAndTypeConversion) {
  LatticeColorMatrix u(zero);
  // The divisor i + 3 is never zero, and most of these values have no exact float form, so
  // rounding becomes visible.
  for (int i = 0; i < Layout::sitesOnNode(); ++i)
    u.elem(i).elem().elem(2, 1) = RComplex<double>(0.1 * i, -1.0 / (i + 3));
  LatticeColorMatrixF uf(u);
  LatticeColorMatrix back(uf);
  LatticeColorMatrixF uf2;
  uf2 = u;
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    const RComplex<double>& w = u.elem(i).elem().elem(2, 1);
    ASSERT_EQ(uf.elem(i).elem().elem(2, 1).real(), static_cast<float>(w.real()));
    ASSERT_EQ(uf.elem(i).elem().elem(2, 1).imag(), static_cast<float>(w.imag()));
    // Widening float to double is exact, so the round trip gives the rounded value and not the
    // original double.
    ASSERT_EQ(back.elem(i).elem().elem(2, 1).real(), double(static_cast<float>(w.real())));
    // Converting by assignment must give the same bits as converting by constructor.
    ASSERT_EQ(std::memcmp(&uf2.elem(i), &uf.elem(i), sizeof(uf.elem(i))), 0);
  }
  LatticeInteger k(-9);
  LatticeReal r(k);
  EXPECT_EQ(r.elem(0).elem().elem().elem(), -9.0);
}

TEST(FieldValues, GaugeFieldIsArrayOfColourMatrices) {
  const std::size_t before = liveBlocks();
  {
    multi1d<LatticeColorMatrix> links(Nd);
    // An array of fields is Nd separate blocks, not one large block.
    EXPECT_EQ(liveBlocks(), before + Nd);
    links = zero;
    for (int mu = 0; mu < Nd; ++mu) EXPECT_TRUE(allZero(links[mu]));
  }
  EXPECT_EQ(liveBlocks(), before);
}

TEST(OneValue, ContainersHoldTheirValue) {
  Real a(0.1);
  RealF af(a);
  EXPECT_EQ(af.elem().elem().elem().elem(), 0.1f);
  Real b = a;
  EXPECT_EQ(b.elem().elem().elem().elem(), 0.1);
  b = zero;
  EXPECT_EQ(b.elem().elem().elem().elem(), 0.0);
  b = 3.5;
  EXPECT_EQ(b.elem().elem().elem().elem(), 3.5);
  Boolean t(true), f(false);
  EXPECT_TRUE(toBool(t));
  EXPECT_FALSE(toBool(f));
  Seed s(11);
  EXPECT_EQ(s.elem().elem().elem(0).elem(), 11);
  SpinMatrix one(1.0);
  EXPECT_EQ(one.elem().elem(3, 3).elem().real(), 1.0);
  EXPECT_EQ(one.elem().elem(3, 2).elem().real(), 0.0);
}

TEST(SubsetViews, AssignmentChangesOnlyTheSubset) {
  LatticeComplex x, y;
  // For equal i, x and y differ at every site, for example (0, 0) against (-1, 1) at site 0, so a
  // missed or extra write shows up.
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    x.elem(i).elem().elem() = RComplex<double>(i, 0);
    y.elem(i).elem().elem() = RComplex<double>(-1 - i, 1);
  }
  const LatticeComplex x0(x);

  auto view = x[even];
  // Comparing addresses shows that the view refers to the original field and subset, so assigning
  // through it changes x itself.
  EXPECT_EQ(&view.field(), &x);
  EXPECT_EQ(&view.subset(), &even);
  x[even] = y;
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    // The subset is treated as one contiguous range whose end() is itself a member, hence the <=
    // comparison.
    const bool inEven = i >= even.start() && i <= even.end();
    const LatticeComplex& expect = inEven ? y : x0;
    ASSERT_EQ(std::memcmp(&x.elem(i), &expect.elem(i), sizeof(x.elem(i))), 0) << i;
  }
  // Even sites already hold y, so writing the other checkerboard must complete the whole lattice.
  x[rb[1]] = y;
  EXPECT_TRUE(sameSites(x, y));

  // An unordered subset: the sites of its table only.
  LatticeComplex w(x0);
  const UnorderedSubset& s = mcb[5];
  w[s] = y;
  std::vector<bool> in(Layout::sitesOnNode(), false);
  // The table is turned into one flag per site, so the check below depends neither on the table's
  // order nor on repeated entries.
  for (int j = 0; j < s.numSiteTable(); ++j) in[s.siteTable()[j]] = true;
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    const LatticeComplex& expect = in[i] ? y : x0;
    ASSERT_EQ(std::memcmp(&w.elem(i), &expect.elem(i), sizeof(w.elem(i))), 0) << i;
  }
}
