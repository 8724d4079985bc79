// The clover term's SIMD site loop, written once over a vector type V and
// included by the source file of each instruction set (clover_sites_avx2.cc,
// clover_sites_avx512.cc), each with its own V. Everything here has internal
// linkage, so no file lends its instructions to another.
//
// V holds two complex numbers of a block, lanes (c_j, c_j+1), or those of
// both blocks at once, (c_j, c_j+1 | c'_j, c'_j+1) (V::kPasses = 1; with
// kPasses = 2 the site's two blocks go through the loop one after the
// other). A block's 6-vector is three pairs (j = 0, 2, 4). With the block
// split as A = D + L + L^dag (D the real diagonal, L the strict lower
// triangle, stored row by row):
//  - row k of L (k complex numbers) is loaded as pairs, the last one padded
//    with zero when k is odd;
//  - L^dag x: y_j += conj(L_kj) x_k for j < k, a pair-wise multiply-add
//    with x_k broadcast;
//  - L x: y_k += sum_j L_kj x_j, the pair-wise products of row k with x
//    summed over the pairs and then over the two lanes of a pair;
//  - D x: the diagonal duplicated over re and im of each element.
// Complex products are kept as two real multiply-adds into separate
// accumulators (one with the real parts of the broadcast or partner, one
// with the imaginary parts and the swapped vector), combined with a sign
// pattern once per row or pair. The sums run in another order than the
// portable loop's and use fused multiply-adds; the two agree to rounding.
//
// V's interface (static members; p, d point at the first block the pass
// covers, the second block of a two-block V lying 12 doubles further in a
// fermion site, 30 in the off-diagonal storage, 6 in the diagonal):
//  loadX(p, j)        fermion components j, j+1 of the block(s).
//  loadPair(p)        two complex numbers; loadOne(p) one, the other lane
//                     zero.
//  loadDiag(d, j)     (d_j, d_j, d_j+1, d_j+1) of the block(s).
//  store(p, j, v)     the inverse of loadX.
//  zero(), set1(x), signs(even, odd)
//  add, mul, fmadd(a, b, c) = a b + c
//  swap(v)            re and im exchanged in each complex number
//  dupRe(v), dupIm(v) (re, re), (im, im) in each complex number
//  bcastRe(v, l), bcastIm(v, l)  re (im) of lane l (0 or 1) of a block over
//                     all its lanes
//  sumLanes(a, b)     (a_0 + a_1, b_0 + b_1) in each block
#ifndef VELTRA_CLOVER_SITES_SIMD_H
#define VELTRA_CLOVER_SITES_SIMD_H

#include "clover_sites.h"

namespace clover_detail {
namespace {

// Where the rows of L start in a block's off-diagonal storage (complex
// numbers) and how many pairs each one has.
constexpr int kRowStart[6] = {0, 0, 1, 3, 6, 10};

template <class V, bool Add>
void simdSites(const Sweep& w, int begin, int end) {
  const V sgnConj = V::signs(1.0, -1.0);  // conj(a) x = a xr (1, -1) + swap(a) xi
  const V sgnProd = V::signs(-1.0, 1.0);  // a x = a xr + swap(a) xi (-1, 1)
  const V scale = V::set1(w.scale);
  for (int i = begin; i < end; ++i) {
    const double* site = w.in + static_cast<long>(kSiteDoubles) * i;
    const double* accSite = Add ? w.acc + static_cast<long>(kSiteDoubles) * i : nullptr;
    double* outSite = w.out + static_cast<long>(kSiteDoubles) * i;
    const double* A = w.blocks + static_cast<long>(kBlockDoubles) * i;
    for (int pass = 0; pass < V::kPasses; ++pass) {
      const double* in = site + 12 * pass;
      const double* O = A + 12 + kOffdDoubles * pass;
      const V X[3] = {V::loadX(in, 0), V::loadX(in, 2), V::loadX(in, 4)};
      V acc[3];
      if (Add) {
        const double* a = accSite + 12 * pass;
        acc[0] = V::loadX(a, 0);
        acc[1] = V::loadX(a, 2);
        acc[2] = V::loadX(a, 4);
      }
      const V XR[3] = {V::dupRe(X[0]), V::dupRe(X[1]), V::dupRe(X[2])};
      const V XI[3] = {V::dupIm(X[0]), V::dupIm(X[1]), V::dupIm(X[2])};
      V U1[3] = {V::zero(), V::zero(), V::zero()};
      V U2[3] = {V::zero(), V::zero(), V::zero()};
      V R[6];
#pragma GCC unroll 8
      for (int k = 1; k < 6; ++k) {
        const V br = V::bcastRe(X[k / 2], k % 2), bi = V::bcastIm(X[k / 2], k % 2);
        V r1 = V::zero(), r2 = V::zero();
#pragma GCC unroll 4
        for (int q = 0; 2 * q < k; ++q) {
          const double* p = O + 2 * (kRowStart[k] + 2 * q);
          const V v = (2 * q + 1 < k) ? V::loadPair(p) : V::loadOne(p);
          const V sv = V::swap(v);
          U1[q] = V::fmadd(v, br, U1[q]);
          U2[q] = V::fmadd(sv, bi, U2[q]);
          r1 = V::fmadd(v, XR[q], r1);
          r2 = V::fmadd(sv, XI[q], r2);
        }
        R[k] = V::fmadd(r2, sgnProd, r1);
      }
      const V low[3] = {V::sumLanes(V::zero(), R[1]), V::sumLanes(R[2], R[3]),
                        V::sumLanes(R[4], R[5])};
      double* out = outSite + 12 * pass;
#pragma GCC unroll 4
      for (int q = 0; q < 3; ++q) {
        V y = V::mul(V::loadDiag(A + 6 * pass, 2 * q), X[q]);
        y = V::add(y, V::fmadd(U1[q], sgnConj, U2[q]));
        y = V::add(y, low[q]);
        if (Add) y = V::fmadd(scale, acc[q], y);
        V::store(out, 2 * q, y);
      }
    }
  }
}

template <class V>
void simdApply(const Sweep& w, int begin, int end) {
  if (w.acc != nullptr)
    simdSites<V, true>(w, begin, end);
  else
    simdSites<V, false>(w, begin, end);
}

}  // namespace
}  // namespace clover_detail

#endif
