// The AVX-512 site loop of the symmetric fermion shift (stag_shift_loops.h),
// compiled with -mavx512f -mavx512dq -mavx512vl -mfma (VeltraSimd.cmake)
// on the compiler's vector extension. The two products of a step are
// formed side by side: lanes 0-3 of an eight-word vector hold colours 0-1
// of u f(x + mu), lanes 4-7 those of u^+ f(x - mu), and a four-word vector
// colour 2 of both; the links are read as they lie, a column of the
// forward one beside a row of the backward one. Each lane takes the
// operations of the ZAM products on its word in their order (the row sums
// of cdot3, a - b as a + (-b), no fused multiply-add), so the words are
// those of the portable loop.
#include <cstring>

#include "meas/hadron/stag_shift_loops.h"

namespace Veltra {
namespace stag_shift_detail {
namespace {

typedef double W8 __attribute__((vector_size(64)));
typedef double W4 __attribute__((vector_size(32)));
typedef double W2 __attribute__((vector_size(16)));

template <class T>
inline T load(const double* p) {
  T x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

struct Products {
  W8 rows01;  // forward colours 0-1, backward colours 0-1
  W4 row2;    // forward colour 2, backward colour 2
};

// With Uf the forward link and Ub the backward one, both row by row:
// r_i = sum_k Uf(i, k) vf_k (that is u vf) beside r_i = sum_k conj(Ub(k, i))
// vb_k (that is u^+ vb), k increasing: column k of Uf beside row k of Ub.
inline Products bothProducts(const double* Uf, const double* vf, const double* Ub,
                             const double* vb) {
  const W8 sign8 = {-1, 1, -1, 1, 1, -1, 1, -1};
  const W4 sign4 = {-1, 1, 1, -1};
  Products acc;
  for (int k = 0; k < 3; ++k) {
    const W4 column01 =
        __builtin_shufflevector(load<W2>(Uf + 2 * k), load<W2>(Uf + 6 + 2 * k), 0, 1, 2, 3);
    const W8 rows = __builtin_shufflevector(column01, load<W4>(Ub + 6 * k), 0, 1, 2, 3, 4, 5, 6, 7);
    const W4 row2 = __builtin_shufflevector(load<W2>(Uf + 12 + 2 * k), load<W2>(Ub + 6 * k + 4), 0,
                                            1, 2, 3);
    const W4 v = __builtin_shufflevector(load<W2>(vf + 2 * k), load<W2>(vb + 2 * k), 0, 1, 2, 3);
    const W8 v8 = __builtin_shufflevector(v, v, 0, 1, 0, 1, 2, 3, 2, 3);
    const W8 swapped8 = __builtin_shufflevector(v, v, 1, 0, 1, 0, 3, 2, 3, 2) * sign8;
    const W4 swapped4 = __builtin_shufflevector(v, v, 1, 0, 3, 2) * sign4;
    const W8 re8 = __builtin_shufflevector(rows, rows, 0, 0, 2, 2, 4, 4, 6, 6) * v8;
    const W8 im8 = __builtin_shufflevector(rows, rows, 1, 1, 3, 3, 5, 5, 7, 7) * swapped8;
    const W4 re4 = __builtin_shufflevector(row2, row2, 0, 0, 2, 2) * v;
    const W4 im4 = __builtin_shufflevector(row2, row2, 1, 1, 3, 3) * swapped4;
    if (k == 0) {
      acc.rows01 = re8 + im8;
      acc.row2 = re4 + im4;
    } else {
      acc.rows01 = (acc.rows01 + re8) + im8;
      acc.row2 = (acc.row2 + re4) + im4;
    }
  }
  return acc;
}

void avx512Subset(double* dest, const Leg* legs, int k, int V, double scale) {
  const W4 half4 = {0.5, 0.5, 0.5, 0.5};
  const W2 half2 = {0.5, 0.5};
  const W4 scale4 = {scale, scale, scale, scale};
  const W2 scale2 = {scale, scale};
  for (int j = 0; j < V; ++j) {
    W4 acc4 = {0, 0, 0, 0};
    W2 acc2 = {0, 0};
    for (int l = 0; l < k; ++l) {
      const Leg& g = legs[l];
      const int a = g.ahead[j];
      const int b = g.behind[j];
      const double* ahead = a < V ? g.f + 6 * a : g.faceF + 6 * (a - V);
      W4 fw4, bw4;
      W2 fw2, bw2;
      if (b < V) {
        const Products p = bothProducts(g.U + 18 * j, ahead, g.U + 18 * b, g.f + 6 * b);
        fw4 = __builtin_shufflevector(p.rows01, p.rows01, 0, 1, 2, 3);
        bw4 = __builtin_shufflevector(p.rows01, p.rows01, 4, 5, 6, 7);
        fw2 = __builtin_shufflevector(p.row2, p.row2, 0, 1);
        bw2 = __builtin_shufflevector(p.row2, p.row2, 2, 3);
      } else {
        // The face holds u^+ f already; the forward product alone, beside
        // itself.
        const Products p = bothProducts(g.U + 18 * j, ahead, g.U + 18 * j, ahead);
        fw4 = __builtin_shufflevector(p.rows01, p.rows01, 0, 1, 2, 3);
        fw2 = __builtin_shufflevector(p.row2, p.row2, 0, 1);
        bw4 = load<W4>(g.faceB + 6 * (b - V));
        bw2 = load<W2>(g.faceB + 6 * (b - V) + 4);
      }
      acc4 += half4 * (fw4 + bw4);
      acc2 += half2 * (fw2 + bw2);
    }
    acc4 *= scale4;
    acc2 *= scale2;
    std::memcpy(dest + 6 * j, &acc4, sizeof acc4);
    std::memcpy(dest + 6 * j + 4, &acc2, sizeof acc2);
  }
}

const Loops avx512Set = {avx512Subset};

}  // namespace

const Loops* avx512Loops() { return &avx512Set; }

}  // namespace stag_shift_detail
}  // namespace Veltra
