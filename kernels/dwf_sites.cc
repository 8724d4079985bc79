// The fifth-dimension passes of the Shamir domain-wall operator (see
// dwf_sites.h). In blocks of sites, slice by slice: every word runs
// through the operations of the operator's block statements in their
// order (steps on different words may be merged into one sweep); the word loops
// are plain double arithmetic (no fused multiply-adds: the build contracts
// nothing); the arrays of one statement never overlap (chi, psi and add
// are distinct fields), which the restrict qualifiers tell the compiler.
#include "dwf_sites.h"

#include <cstddef>

namespace dwf_sites {

namespace {

constexpr int kSite = 24;
constexpr int kHalf = 12;
// Sites of a block: the passes run slice by slice over a block, whose
// slices (64 sites, 12 kB each) stay in the cache between the steps.
constexpr int kBlock = 64;

inline size_t at(int i, int half) { return static_cast<size_t>(i) * kSite + half; }

}  // namespace

InverseCoefficients::InverseCoefficients(int n5, double k_, double f, double m, double x) {
  k = k_;
  g = f * k;
  kx = x * k;
  gx = x * g;
  hR.resize(n5 > 1 ? n5 - 1 : 0);
  hQ.resize(hR.size());
  double h = m * k * k * f, q = m * k;
  for (size_t s = 0; s < hR.size(); ++s) {
    hR[s] = x * h;
    hQ[s] = q;
    h = h * k;
    q = q * k;
  }
}

void diagonal(int n5, int sites, double* const* chi, const double* const* psi, bool downUpper,
              double c, double m, const double* const* add, double a) {
  const int down = downUpper ? 0 : kHalf, up = kHalf - down;
  const int last = n5 - 1;
  for (int i0 = 0; i0 < sites; i0 += kBlock) {
    const int i1 = i0 + kBlock < sites ? i0 + kBlock : sites;
    for (int s = 0; s < n5; ++s) {
      double* __restrict z = chi[s];
      const double* __restrict p = psi[s];
      const double* __restrict prev = psi[s == 0 ? last : s - 1];
      const double* __restrict next = psi[s == last ? 0 : s + 1];
      const double* __restrict y = add ? add[s] : nullptr;
      for (int i = i0; i < i1; ++i) {
        const size_t d = at(i, down), u = at(i, up);
        if (s == 0)
          for (int w = 0; w < kHalf; ++w) z[d + w] = c * p[d + w] + m * prev[d + w];
        else
          for (int w = 0; w < kHalf; ++w) z[d + w] = c * p[d + w] - prev[d + w];
        if (s == last)
          for (int w = 0; w < kHalf; ++w) z[u + w] = c * p[u + w] + m * next[u + w];
        else
          for (int w = 0; w < kHalf; ++w) z[u + w] = c * p[u + w] - next[u + w];
        if (y) {
          const size_t o = at(i, 0);
          for (int w = 0; w < kSite; ++w) z[o + w] = z[o + w] - a * y[o + w];
        }
      }
    }
  }
}

void diagonalInverse(int n5, int sites, double* const* chi, const double* const* psi,
                     bool downUpper, const InverseCoefficients& k) {
  const int qo = downUpper ? 0 : kHalf, ro = kHalf - qo;
  const int last = n5 - 1;
  for (int i0 = 0; i0 < sites; i0 += kBlock) {
    const int i1 = i0 + kBlock < sites ? i0 + kBlock : sites;
    double* __restrict zl = chi[last];
    // Slices 0 and N5-1, then forward through the others: the down half
    // up to the wrap-around term, the up half's terms gathered in the
    // last slice.
    {
      double* __restrict z = chi[0];
      const double* __restrict x0 = psi[0];
      const double* __restrict xl = psi[last];
      for (int i = i0; i < i1; ++i) {
        const size_t q = at(i, qo), r = at(i, ro);
        for (int w = 0; w < kHalf; ++w) z[q + w] = k.kx * x0[q + w];
        for (int w = 0; w < kHalf; ++w) z[r + w] = k.kx * x0[r + w];
        for (int w = 0; w < kHalf; ++w) zl[q + w] = k.gx * xl[q + w];
        for (int w = 0; w < kHalf; ++w) zl[r + w] = k.gx * xl[r + w] - k.hR[0] * x0[r + w];
      }
    }
    for (int s = 1; s < last; ++s) {
      double* __restrict z = chi[s];
      const double* __restrict zp = chi[s - 1];
      const double* __restrict x = psi[s];
      const double h = k.hR[s];
      for (int i = i0; i < i1; ++i) {
        const size_t q = at(i, qo), r = at(i, ro);
        for (int w = 0; w < kHalf; ++w) z[q + w] = k.kx * x[q + w] + k.k * zp[q + w];
        for (int w = 0; w < kHalf; ++w) z[r + w] = k.kx * x[r + w];
        for (int w = 0; w < kHalf; ++w) zl[r + w] = zl[r + w] - h * x[r + w];
      }
    }
    {
      const double* __restrict zb = chi[last - 1];
      for (int i = i0; i < i1; ++i) {
        const size_t q = at(i, qo);
        for (int w = 0; w < kHalf; ++w) zl[q + w] = zl[q + w] + k.g * zb[q + w];
      }
    }
    // Backward: the up half's sweep and the down half's wrap-around term.
    for (int s = last - 1; s >= 0; --s) {
      double* __restrict z = chi[s];
      const double* __restrict zn = chi[s + 1];
      const double h = k.hQ[s];
      for (int i = i0; i < i1; ++i) {
        const size_t q = at(i, qo), r = at(i, ro);
        for (int w = 0; w < kHalf; ++w) z[r + w] = z[r + w] + k.k * zn[r + w];
        for (int w = 0; w < kHalf; ++w) z[q + w] = z[q + w] - h * zl[q + w];
      }
    }
  }
}

}  // namespace dwf_sites
