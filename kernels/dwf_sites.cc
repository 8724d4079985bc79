// The fifth-dimension passes of the domain-wall-type operators (see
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
// Sites of a block (kBlockSites): the passes run slice by slice over a
// block, whose slices (64 sites, 12 kB each) stay in the cache between the
// steps.
constexpr int kBlock = kBlockSites;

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

Coupling transposed(const Coupling& k) {
  const int n = static_cast<int>(k.self.size());
  Coupling t;
  t.self = k.self;
  t.down.resize(n);
  t.up.resize(n);
  for (int s = 0; s < n; ++s) {
    t.up[s] = k.down[(s + 1) % n];
    t.down[s] = k.up[(s + n - 1) % n];
  }
  return t;
}

Coupling shamir(int n5, double c, double m) {
  Coupling k;
  k.self.assign(n5, c);
  k.down.assign(n5, -1.0);
  k.up.assign(n5, -1.0);
  k.down[0] = m;
  k.up[n5 - 1] = m;
  return k;
}

namespace {
// Whether v is zero or not a number.
bool vanishes(double v) { return !(v < 0 || v > 0); }
}  // namespace

CouplingInverse::CouplingInverse(const Coupling& k, const std::vector<double>& inScale,
                                 const std::vector<double>& outScale,
                                 const std::vector<double>& addScale) {
  const int n = static_cast<int>(k.self.size());
  std::vector<double> inv(n);
  for (int s = 0; s < n; ++s) {
    if (vanishes(k.self[s])) {
      singular = true;
      zeroSlice = s;
      zeroValue = k.self[s];
      return;
    }
    inv[s] = 1 / k.self[s];
  }
  const std::vector<double> g = inScale.empty() ? std::vector<double>(n, 1.0) : inScale;
  in.resize(n);
  for (int s = 0; s < n; ++s) in[s] = g[s] * inv[s];
  lowerRatio.assign(n, 0.0);
  upperRatio.assign(n, 0.0);
  cornerRow.assign(n - 1, 0.0);
  cornerCol.assign(n - 1, 0.0);
  for (int s = 1; s < n - 1; ++s) lowerRatio[s] = k.down[s] * inv[s];
  for (int s = 0; s < n - 1; ++s) upperRatio[s] = k.up[s] * inv[s];
  // Down half: x_s = x0_s - cornerCol[s] x_(n-1), x0 the sweep without the
  // corner; up half: row n-1 minus cornerRow[s] times row s for every s.
  std::vector<double> row(n - 1);
  cornerCol[0] = k.down[0] * inv[0];
  row[0] = k.up[n - 1] * inv[0];
  for (int s = 1; s < n - 1; ++s) {
    cornerCol[s] = -lowerRatio[s] * cornerCol[s - 1];
    row[s] = -(k.up[s - 1] * inv[s]) * row[s - 1];
  }
  const double pivotDown = k.self[n - 1] - k.down[n - 1] * cornerCol[n - 2];
  const double pivotUp = k.self[n - 1] - k.up[n - 2] * row[n - 2];
  for (double p : {pivotDown, pivotUp})
    if (vanishes(p)) {
      singular = true;
      zeroSlice = n - 1;
      zeroValue = p;
      return;
    }
  for (int s = 0; s < n - 1; ++s) cornerRow[s] = row[s] * g[s];
  lastScale = g[n - 1];
  lastIn = g[n - 1] / pivotDown;
  lastPrev = k.down[n - 1] / pivotDown;
  invPivotUp = 1 / pivotUp;
  finish = !outScale.empty() || !addScale.empty();
  out = outScale.empty() ? std::vector<double>(n, 1.0) : outScale;
  add = addScale.empty() ? std::vector<double>(n, 0.0) : addScale;
}

void couple(int n5, int i0, int i1, double* const* chi, const double* const* psi,
            bool downUpper, const Coupling& k, const double* const* add, double a) {
  const int down = downUpper ? 0 : kHalf, up = kHalf - down;
  const int last = n5 - 1;
  for (int s = 0; s < n5; ++s) {
    double* __restrict z = chi[s];
    const double* __restrict p = psi[s];
    const double* __restrict prev = psi[s == 0 ? last : s - 1];
    const double* __restrict next = psi[s == last ? 0 : s + 1];
    const double* __restrict y = add ? add[s] : nullptr;
    const double c = k.self[s], cd = k.down[s], cu = k.up[s];
    for (int i = i0; i < i1; ++i) {
      const size_t d = at(i, down), u = at(i, up);
      for (int w = 0; w < kHalf; ++w) z[d + w] = c * p[d + w] + cd * prev[d + w];
      for (int w = 0; w < kHalf; ++w) z[u + w] = c * p[u + w] + cu * next[u + w];
      if (y) {
        const size_t o = at(i, 0);
        for (int w = 0; w < kSite; ++w) z[o + w] = z[o + w] - a * y[o + w];
      }
    }
  }
}

void coupleSum(int n5, int i0, int i1, double* const* chi, const double* const* psi,
               const Coupling& k, const double* const* t, const Coupling& kt, bool downUpper) {
  const int down = downUpper ? 0 : kHalf, up = kHalf - down;
  const int last = n5 - 1;
  for (int s = 0; s < n5; ++s) {
    const int sp = s == 0 ? last : s - 1, sn = s == last ? 0 : s + 1;
    double* __restrict z = chi[s];
    const double* __restrict p = psi[s];
    const double* __restrict prev = psi[sp];
    const double* __restrict next = psi[sn];
    const double* __restrict y = t[s];
    const double* __restrict yprev = t[sp];
    const double* __restrict ynext = t[sn];
    const double c = k.self[s], cd = k.down[s], cu = k.up[s];
    const double e = kt.self[s], ed = kt.down[s], eu = kt.up[s];
    for (int i = i0; i < i1; ++i) {
      const size_t d = at(i, down), u = at(i, up);
      for (int w = 0; w < kHalf; ++w)
        z[d + w] = (c * p[d + w] + cd * prev[d + w]) + (e * y[d + w] + ed * yprev[d + w]);
      for (int w = 0; w < kHalf; ++w)
        z[u + w] = (c * p[u + w] + cu * next[u + w]) + (e * y[u + w] + eu * ynext[u + w]);
    }
  }
}

void diagonal(int n5, int sites, double* const* chi, const double* const* psi, bool downUpper,
              const Coupling& k, const double* const* add, double a) {
  forEachBlock(sites, [&](int i0, int i1) { couple(n5, i0, i1, chi, psi, downUpper, k, add, a); });
}

void coupleInverse(int n5, int i0, int i1, double* const* chi, const double* const* psi,
                   bool downUpper, const CouplingInverse& k) {
  const int dn = downUpper ? 0 : kHalf, upo = kHalf - dn;
  const int last = n5 - 1;
  // Every pointer is restrict within its own scope only: the last slice is
  // written through one name per loop.
  {
    double* __restrict zl = chi[last];
    const double* __restrict xl = psi[last];
    const double g = k.lastScale;
    for (int i = i0; i < i1; ++i) {
      const size_t u = at(i, upo);
      for (int w = 0; w < kHalf; ++w) zl[u + w] = g * xl[u + w];
    }
  }
  // Forward: the down half's sweep without its corner, the up half scaled
  // and its corner cleared from the last row.
  for (int s = 0; s < last; ++s) {
    double* __restrict z = chi[s];
    double* __restrict zl = chi[last];
    const double* __restrict zp = chi[s == 0 ? s : s - 1];
    const double* __restrict x = psi[s];
    const double v = k.in[s], r = k.lowerRatio[s], q = k.cornerRow[s];
    for (int i = i0; i < i1; ++i) {
      const size_t d = at(i, dn), u = at(i, upo);
      if (s == 0)
        for (int w = 0; w < kHalf; ++w) z[d + w] = v * x[d + w];
      else
        for (int w = 0; w < kHalf; ++w) z[d + w] = v * x[d + w] - r * zp[d + w];
      for (int w = 0; w < kHalf; ++w) z[u + w] = v * x[u + w];
      for (int w = 0; w < kHalf; ++w) zl[u + w] = zl[u + w] - q * x[u + w];
    }
  }
  {
    double* __restrict zl = chi[last];
    const double* __restrict zb = chi[last - 1];
    const double* __restrict xl = psi[last];
    for (int i = i0; i < i1; ++i) {
      const size_t d = at(i, dn), u = at(i, upo);
      for (int w = 0; w < kHalf; ++w) zl[d + w] = k.lastIn * xl[d + w] - k.lastPrev * zb[d + w];
      for (int w = 0; w < kHalf; ++w) zl[u + w] = k.invPivotUp * zl[u + w];
    }
  }
  // Backward: the up half's back substitution, the down half's corner.
  for (int s = last - 1; s >= 0; --s) {
    double* __restrict z = chi[s];
    const double* __restrict zn = chi[s + 1];
    const double* __restrict zl = chi[last];
    const double r = k.upperRatio[s], c = k.cornerCol[s];
    for (int i = i0; i < i1; ++i) {
      const size_t d = at(i, dn), u = at(i, upo);
      for (int w = 0; w < kHalf; ++w) z[u + w] = z[u + w] - r * zn[u + w];
      for (int w = 0; w < kHalf; ++w) z[d + w] = z[d + w] - c * zl[d + w];
    }
  }
  if (!k.finish) return;
  for (int s = 0; s < n5; ++s) {
    double* __restrict z = chi[s];
    const double* __restrict x = psi[s];
    const double o = k.out[s], a = k.add[s];
    for (int i = i0; i < i1; ++i) {
      const size_t w0 = at(i, 0);
      for (int w = 0; w < kSite; ++w) z[w0 + w] = o * z[w0 + w] + a * x[w0 + w];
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
