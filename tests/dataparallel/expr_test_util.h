// Shared fixtures of the expression-engine tests: a 4^4 lattice made once
// per test binary, fields filled with values that depend only on the global
// site (so every process count sees the same numbers), and word-level
// access to site values.
#ifndef VELTRA_TESTS_EXPR_TEST_UTIL_H
#define VELTRA_TESTS_EXPR_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>

#include "same_bits.h"
#include "zam.h"
#include "zam_test_util.h"

namespace expr_test {

using namespace ZAM;

// Lays out a 4^4 lattice before the first test.
inline ::testing::Environment* const lattice_environment =
    ::testing::AddGlobalTestEnvironment(new zam_test::LayoutEnvironment(4, 4, 4, 4));

inline int sites() { return Layout::sitesOnNode(); }

// Global lexicographic index of on-node site i.
inline int globalIndex(int i) {
  int c[4];
  Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
  const multi1d<int>& L = Layout::lattSize();
  return c[0] + L[0] * (c[1] + L[1] * (c[2] + L[2] * c[3]));
}

// The words of a site value.
template <class T>
using Word = typename WordType<T>::Type_t;
template <class T>
constexpr int numWords() {
  return static_cast<int>(sizeof(T) / sizeof(Word<T>));
}
template <class T>
inline Word<T>* words(T& x) {
  return reinterpret_cast<Word<T>*>(&x);
}
template <class T>
inline const Word<T>* words(const T& x) {
  return reinterpret_cast<const Word<T>*>(&x);
}

// Word k of site g (global index) of the field filled with seed s.
inline double realWord(int g, int k, int s) {
  return std::sin(0.5 + 0.731 * g + 1.377 * k + 2.219 * s);
}
inline int intWord(int g, int k, int s) { return (7 * g + 3 * k + 5 * s) % 23 - 11; }

template <class T>
inline void fillSite(T& x, int g, int s) {
  typedef Word<T> W;
  W* w = words(x);
  for (int k = 0; k < numWords<T>(); ++k) {
    if constexpr (std::is_same<W, bool>::value)
      w[k] = ((g + k + s) % 3) == 0;
    else if constexpr (std::is_integral<W>::value)
      w[k] = intWord(g, k, s);
    else
      w[k] = static_cast<W>(realWord(g, k, s));
  }
}

// Fills every on-node site from its global index.
template <class T>
inline void fill(OLattice<T>& f, int seed) {
  for (int i = 0; i < sites(); ++i) fillSite(f.elem(i), globalIndex(i), seed);
}
template <class T>
inline void fill(OScalar<T>& f, int seed) {
  fillSite(f.elem(), 1000, seed);
}

// True when two site values hold the same words (+0.0 and -0.0 equal).
template <class T>
inline bool sameSite(const T& a, const T& b) {
  for (int k = 0; k < numWords<T>(); ++k)
    if (!(words(a)[k] == words(b)[k])) return false;
  return true;
}
using veltra_test::sameBits;

// The largest word difference of two site values.
template <class T>
inline double siteDiff(const T& a, const T& b) {
  double d = 0;
  for (int k = 0; k < numWords<T>(); ++k) {
    const double e = std::fabs(double(words(a)[k]) - double(words(b)[k]));
    if (!(e <= d)) d = e;
  }
  return d;
}

// Checks, at every on-node site, that field f equals expect(i) word for word.
template <class T, class F>
inline ::testing::AssertionResult allSites(const OLattice<T>& f, F expect) {
  for (int i = 0; i < sites(); ++i) {
    const T e = expect(i);
    if (!sameSite(f.elem(i), e))
      return ::testing::AssertionFailure() << "site " << i << " (global " << globalIndex(i)
                                           << ") differs by " << siteDiff(f.elem(i), e);
  }
  return ::testing::AssertionSuccess();
}

// Value accessors for the innermost words of the scalar types.
inline double& re(site::Real<double>& x) { return x.elem().elem().elem(); }
inline double re(const site::Real<double>& x) { return x.elem().elem().elem(); }
inline int& ival(site::Integer& x) { return x.elem().elem().elem(); }
inline int ival(const site::Integer& x) { return x.elem().elem().elem(); }
inline bool bval(const site::Boolean& x) { return x.elem().elem().elem(); }
inline const RComplex<double>& cval(const site::Complex<double>& x) { return x.elem().elem(); }

}  // namespace expr_test

#endif
