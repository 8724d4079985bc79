// The spin/colour transfers (util/ferm/transf.h) between colour vectors,
// fermions and propagators, both precisions, four spins and one; one
// process.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <random>

#include "gauge_test_util.h"
#include "util/ferm/transf.h"

using namespace gaugetest;

namespace {

// ---- Transfers ------------------------------------------------------------------------------
class Transfers : public ::testing::Test, public LayoutReady {};

// Writes the field's raw storage as one run of words from a single generator, in on-node site
// order. The values therefore depend on the seed and on how sites are stored, not on global
// coordinates. F's site type must consist of W words only, since the count is taken from its size.
template <class F>
void fillWords(F& f, unsigned seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  typedef typename ZAM::WordType<F>::Type_t W;
  W* p = reinterpret_cast<W*>(f.getF());
  const size_t n = sizeof(typename F::Subtype_t) / sizeof(W) * size_t(ZAM::Layout::sitesOnNode());
  for (size_t k = 0; k < n; ++k) p[k] = W(u(g));
}

// Puts a random fermion into one column of a random propagator and reads it back. The result must
// match bit for bit, and the rest of the propagator must keep the values saved in before. ns is
// the number of spin components and has to agree with the types P and Fm.
template <class P, class Fm>
void checkRoundTrip(int ns) {
  P prop;
  fillWords(prop, 1);
  const P before = prop;
  Fm psi, out;
  fillWords(psi, 2);
  // The last column is used: colour 2 with spin 3 for four spins, or spin 0 for one.
  const int c = 2, s = ns - 1;
  // The one-spin calls take no spin argument, so the choice is made at compile time and the branch
  // for the other kind of propagator is not instantiated.
  if constexpr (std::is_same<P, ZAM::LatticePropagator>::value ||
                std::is_same<P, ZAM::LatticePropagatorF>::value) {
    Veltra::FermToProp(psi, prop, c, s);
    Veltra::PropToFerm(prop, out, c, s);
  } else {
    Veltra::FermToProp(psi, prop, c);
    Veltra::PropToFerm(prop, out, c);
  }
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    EXPECT_EQ(std::memcmp(&out.elem(i), &psi.elem(i), sizeof(psi.elem(i))), 0);
    for (int j = 0; j < ns; ++j)
      for (int k = 0; k < ns; ++k)
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b) {
            const auto& x = prop.elem(i).elem(j, k).elem(a, b);
            // The second spin index k and second colour index b select the column, while j and a
            // run along the fermion. With four spins, 12 of the 144 elements at a site come from
            // psi and 132 must be unchanged.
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
  ZAM::LatticePropagator P = ZAM::zero;
  for (int c = 0; c < 3; ++c)
    for (int s = 0; s < 4; ++s) {
      ZAM::LatticeFermion psi = ZAM::zero;
      for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
        psi.elem(i).elem(s).elem(c) = ZAM::RComplex<double>(1.0, 0.0);
      Veltra::FermToProp(psi, P, c, s);
    }
  // Assigning the scalar 1 gives the unit matrix in spin and colour. The comparison is on bytes,
  // so the zeros must agree in sign too.
  const ZAM::LatticePropagator one = 1.0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    EXPECT_EQ(std::memcmp(&P.elem(i), &one.elem(i), sizeof(P.elem(i))), 0);
}

TEST_F(Transfers, ColorVectorIntoOneSpinComponent) {
  ZAM::LatticeColorVector a;
  fillWords(a, 3);
  ZAM::LatticeFermion b, b0;
  fillWords(b, 4);
  b0 = b;
  Veltra::CvToFerm(a, b, 2);
  ZAM::LatticeFermion c = b0;
  Veltra::CvToFerm(a, c);  // spin 0
  // The single-precision results are compared with af, not with a, so the rounding in this
  // conversion does not enter the check.
  ZAM::LatticeColorVectorF af = a;
  ZAM::LatticeStaggeredFermionF sf = ZAM::zero;
  Veltra::CvToFerm(af, sf);
  ZAM::LatticeFermionF ff = ZAM::zero;
  Veltra::CvToFerm(af, ff, 3);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int s = 0; s < 4; ++s) {
      // The component that was written must equal the colour vector, and the other three must
      // still equal the copy taken before the call.
      const void* want_b = s == 2 ? static_cast<const void*>(&a.elem(i).elem())
                                  : static_cast<const void*>(&b0.elem(i).elem(s));
      const void* want_c = s == 0 ? static_cast<const void*>(&a.elem(i).elem())
                                  : static_cast<const void*>(&b0.elem(i).elem(s));
      // A colour vector is three complex numbers: 3 * 2 * 8 = 48 bytes in double precision and 24
      // in single.
      EXPECT_EQ(std::memcmp(&b.elem(i).elem(s), want_b, 48), 0);
      EXPECT_EQ(std::memcmp(&c.elem(i).elem(s), want_c, 48), 0);
      if (s == 3) {
        EXPECT_EQ(std::memcmp(&ff.elem(i).elem(s), &af.elem(i).elem(), 24), 0);
      }
    }
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    EXPECT_EQ(std::memcmp(&sf.elem(i).elem(0), &af.elem(i).elem(), 24), 0);
}


}  // namespace
