// The sixteen products Gamma(n) of the Euclidean Dirac matrices in the
// DeGrand-Rossi basis, and their products with spin-carrying site values.
//
// Bit mu of n (mu = 0..3) selects gamma_(mu+1); the selected matrices are
// multiplied in increasing mu from the left: Gamma(n) = gamma_1^b0 gamma_2^b1
// gamma_3^b2 gamma_4^b3. gamma_1..gamma_4 are Gamma(1), Gamma(2), Gamma(4),
// Gamma(8); Gamma(0) is the identity and Gamma(15) = gamma_5 =
// diag(1, 1, -1, -1). Every Gamma(n) has one non-zero entry per row and per
// column, 1, -1, i or -i, so every product is a rearrangement of the
// argument's complex numbers (copies, sign changes, exchanges of real and
// imaginary part): no floating-point multiplication or addition, exact
// results, colour positions never mixed.
//
//  GammaType<4> (also spelled Gamma): the gamma matrix chosen at run time.
//    Gamma(n) is fatal (ZAM_error_exit, naming the value) unless
//    0 <= n <= 15. elem() gives n. An expression keeps its own copy.
//  GammaConst<4, n>: the gamma matrix fixed at compile time (the system uses
//    gamma_5 = GammaConst<4, 15>); an empty type.
//
// Site products (x a spin vector or spin matrix of extent 4, over any
// element type: colour vectors, colour matrices or complex numbers):
//  Multiply_gammaN_arg(x) = Gamma(N) x (spin vectors and spin matrices),
//  Multiply_arg_gammaN(x) = x Gamma(N) (spin matrices), N = 0..15, each
//    written out as its own permutation with phases;
//  Gamma(n) * x and x * Gamma(n): one lookup in a constant table of the
//    sixteen products for the site type and side, and one call;
//  GammaConst<4, n>() * x: the product for n, inline, without a table.
// Left product: row s of the result is g times row t of x, g = Gamma(n)(s, t)
// the non-zero entry of row s. Right product: column j of the result is g
// times column k of x, g = Gamma(n)(k, j).
#ifndef ZAM_GAMMA_H
#define ZAM_GAMMA_H

#include "zam_init.h"
#include "zam_params.h"
#include "zam_primspinmat.h"

namespace ZAM {

template <int N>
class GammaType {
  static_assert(N == 4, "gamma matrices exist for four spin components only");

 public:
  // An index outside 0..15 would read outside the sixteen-entry product
  // tables; the node that meets it ends the job.
  explicit GammaType(int n) : m(n) {
    if (n < 0 || n > 15) ZAM_error_exit("Gamma: gamma matrix index %d is outside 0..15", n);
  }
  int elem() const { return m; }

 private:
  int m;
};

typedef GammaType<Ns> Gamma;

template <int N, int n>
struct GammaConst {
  static_assert(N == 4, "gamma matrices exist for four spin components only");
  static_assert(n >= 0 && n <= 15, "gamma matrix index outside 0..15");
  static constexpr int elem() { return n; }
};

namespace gamma_detail {

enum Phase { kOne = 0, kMinusOne = 1, kI = 2, kMinusI = 3 };

// The non-zero entry of one row of Gamma(n): its column and its value.
struct Entry {
  int col;
  int phase;
};

// kGamma[n][s]: row s of Gamma(n).
constexpr Entry kGamma[16][4] = {
    {{0, kOne}, {1, kOne}, {2, kOne}, {3, kOne}},                  // 0  identity
    {{3, kI}, {2, kI}, {1, kMinusI}, {0, kMinusI}},                // 1  gamma_1
    {{3, kMinusOne}, {2, kOne}, {1, kOne}, {0, kMinusOne}},        // 2  gamma_2
    {{0, kMinusI}, {1, kI}, {2, kMinusI}, {3, kI}},                // 3  gamma_1 gamma_2
    {{2, kI}, {3, kMinusI}, {0, kMinusI}, {1, kI}},                // 4  gamma_3
    {{1, kMinusOne}, {0, kOne}, {3, kMinusOne}, {2, kOne}},        // 5  gamma_1 gamma_3
    {{1, kMinusI}, {0, kMinusI}, {3, kMinusI}, {2, kMinusI}},      // 6  gamma_2 gamma_3
    {{2, kOne}, {3, kOne}, {0, kMinusOne}, {1, kMinusOne}},        // 7  gamma_1 gamma_2 gamma_3
    {{2, kOne}, {3, kOne}, {0, kOne}, {1, kOne}},                  // 8  gamma_4
    {{1, kI}, {0, kI}, {3, kMinusI}, {2, kMinusI}},                // 9  gamma_1 gamma_4
    {{1, kMinusOne}, {0, kOne}, {3, kOne}, {2, kMinusOne}},        // 10 gamma_2 gamma_4
    {{2, kMinusI}, {3, kI}, {0, kMinusI}, {1, kI}},                // 11 gamma_1 gamma_2 gamma_4
    {{0, kI}, {1, kMinusI}, {2, kMinusI}, {3, kI}},                // 12 gamma_3 gamma_4
    {{3, kMinusOne}, {2, kOne}, {1, kMinusOne}, {0, kOne}},        // 13 gamma_1 gamma_3 gamma_4
    {{3, kMinusI}, {2, kMinusI}, {1, kMinusI}, {0, kMinusI}},      // 14 gamma_2 gamma_3 gamma_4
    {{0, kOne}, {1, kOne}, {2, kMinusOne}, {3, kMinusOne}},        // 15 gamma_5
};

// The row whose non-zero entry lies in column j.
constexpr int rowOfColumn(int n, int j) {
  int k = 0;
  while (kGamma[n][k].col != j) ++k;
  return k;
}

template <int phase, class T>
inline T applyPhase(const T& x) {
  if constexpr (phase == kOne)
    return x;
  else if constexpr (phase == kMinusOne)
    return -x;
  else if constexpr (phase == kI)
    return timesI(x);
  else
    return timesMinusI(x);
}

template <int n, class T>
inline PSpinVector<T, 4> left(const PSpinVector<T, 4>& x) {
  PSpinVector<T, 4> r;
  r.elem(0) = applyPhase<kGamma[n][0].phase>(x.elem(kGamma[n][0].col));
  r.elem(1) = applyPhase<kGamma[n][1].phase>(x.elem(kGamma[n][1].col));
  r.elem(2) = applyPhase<kGamma[n][2].phase>(x.elem(kGamma[n][2].col));
  r.elem(3) = applyPhase<kGamma[n][3].phase>(x.elem(kGamma[n][3].col));
  return r;
}

template <int n, int s, class T>
inline void leftRow(PSpinMatrix<T, 4>& r, const PSpinMatrix<T, 4>& x) {
  constexpr int t = kGamma[n][s].col;
  constexpr int ph = kGamma[n][s].phase;
  r.elem(s, 0) = applyPhase<ph>(x.elem(t, 0));
  r.elem(s, 1) = applyPhase<ph>(x.elem(t, 1));
  r.elem(s, 2) = applyPhase<ph>(x.elem(t, 2));
  r.elem(s, 3) = applyPhase<ph>(x.elem(t, 3));
}

template <int n, class T>
inline PSpinMatrix<T, 4> left(const PSpinMatrix<T, 4>& x) {
  PSpinMatrix<T, 4> r;
  leftRow<n, 0>(r, x);
  leftRow<n, 1>(r, x);
  leftRow<n, 2>(r, x);
  leftRow<n, 3>(r, x);
  return r;
}

template <int n, int j, class T>
inline void rightColumn(PSpinMatrix<T, 4>& r, const PSpinMatrix<T, 4>& x) {
  constexpr int k = rowOfColumn(n, j);
  constexpr int ph = kGamma[n][k].phase;
  r.elem(0, j) = applyPhase<ph>(x.elem(0, k));
  r.elem(1, j) = applyPhase<ph>(x.elem(1, k));
  r.elem(2, j) = applyPhase<ph>(x.elem(2, k));
  r.elem(3, j) = applyPhase<ph>(x.elem(3, k));
}

template <int n, class T>
inline PSpinMatrix<T, 4> right(const PSpinMatrix<T, 4>& x) {
  PSpinMatrix<T, 4> r;
  rightColumn<n, 0>(r, x);
  rightColumn<n, 1>(r, x);
  rightColumn<n, 2>(r, x);
  rightColumn<n, 3>(r, x);
  return r;
}

}  // namespace gamma_detail

#define ZAM_GAMMA_PRODUCTS(n)                                                         \
  template <class T>                                                                  \
  inline PSpinVector<T, 4> Multiply_gamma##n##_arg(const PSpinVector<T, 4>& x) {      \
    return gamma_detail::left<n>(x);                                                  \
  }                                                                                   \
  template <class T>                                                                  \
  inline PSpinMatrix<T, 4> Multiply_gamma##n##_arg(const PSpinMatrix<T, 4>& x) {      \
    return gamma_detail::left<n>(x);                                                  \
  }                                                                                   \
  template <class T>                                                                  \
  inline PSpinMatrix<T, 4> Multiply_arg_gamma##n(const PSpinMatrix<T, 4>& x) {        \
    return gamma_detail::right<n>(x);                                                 \
  }
ZAM_GAMMA_PRODUCTS(0)
ZAM_GAMMA_PRODUCTS(1)
ZAM_GAMMA_PRODUCTS(2)
ZAM_GAMMA_PRODUCTS(3)
ZAM_GAMMA_PRODUCTS(4)
ZAM_GAMMA_PRODUCTS(5)
ZAM_GAMMA_PRODUCTS(6)
ZAM_GAMMA_PRODUCTS(7)
ZAM_GAMMA_PRODUCTS(8)
ZAM_GAMMA_PRODUCTS(9)
ZAM_GAMMA_PRODUCTS(10)
ZAM_GAMMA_PRODUCTS(11)
ZAM_GAMMA_PRODUCTS(12)
ZAM_GAMMA_PRODUCTS(13)
ZAM_GAMMA_PRODUCTS(14)
ZAM_GAMMA_PRODUCTS(15)
#undef ZAM_GAMMA_PRODUCTS

// The dispatch tables of the run-time products, entry n for Gamma(n).
template <class X>
struct GammaLeftTable;
template <class X>
struct GammaRightTable;

#define ZAM_GAMMA_TABLE(LIST)                                                                  \
  {                                                                                            \
    LIST(0), LIST(1), LIST(2), LIST(3), LIST(4), LIST(5), LIST(6), LIST(7), LIST(8), LIST(9), \
        LIST(10), LIST(11), LIST(12), LIST(13), LIST(14), LIST(15)                             \
  }
#define ZAM_GAMMA_LEFT_ENTRY(n) &Multiply_gamma##n##_arg<T>
#define ZAM_GAMMA_RIGHT_ENTRY(n) &Multiply_arg_gamma##n<T>

template <class T>
struct GammaLeftTable<PSpinVector<T, 4>> {
  typedef PSpinVector<T, 4> (*Fn)(const PSpinVector<T, 4>&);
  static constexpr Fn table[16] = ZAM_GAMMA_TABLE(ZAM_GAMMA_LEFT_ENTRY);
};
template <class T>
struct GammaLeftTable<PSpinMatrix<T, 4>> {
  typedef PSpinMatrix<T, 4> (*Fn)(const PSpinMatrix<T, 4>&);
  static constexpr Fn table[16] = ZAM_GAMMA_TABLE(ZAM_GAMMA_LEFT_ENTRY);
};
template <class T>
struct GammaRightTable<PSpinMatrix<T, 4>> {
  typedef PSpinMatrix<T, 4> (*Fn)(const PSpinMatrix<T, 4>&);
  static constexpr Fn table[16] = ZAM_GAMMA_TABLE(ZAM_GAMMA_RIGHT_ENTRY);
};

#undef ZAM_GAMMA_LEFT_ENTRY
#undef ZAM_GAMMA_RIGHT_ENTRY
#undef ZAM_GAMMA_TABLE

// ---- Site products ---------------------------------------------------------------------------
template <class T>
inline PSpinVector<T, 4> operator*(const GammaType<4>& g, const PSpinVector<T, 4>& x) {
  return GammaLeftTable<PSpinVector<T, 4>>::table[g.elem()](x);
}
template <class T>
inline PSpinMatrix<T, 4> operator*(const GammaType<4>& g, const PSpinMatrix<T, 4>& x) {
  return GammaLeftTable<PSpinMatrix<T, 4>>::table[g.elem()](x);
}
template <class T>
inline PSpinMatrix<T, 4> operator*(const PSpinMatrix<T, 4>& x, const GammaType<4>& g) {
  return GammaRightTable<PSpinMatrix<T, 4>>::table[g.elem()](x);
}
template <class T, int n>
inline PSpinVector<T, 4> operator*(const GammaConst<4, n>&, const PSpinVector<T, 4>& x) {
  return gamma_detail::left<n>(x);
}
template <class T, int n>
inline PSpinMatrix<T, 4> operator*(const GammaConst<4, n>&, const PSpinMatrix<T, 4>& x) {
  return gamma_detail::left<n>(x);
}

}  // namespace ZAM

#endif
