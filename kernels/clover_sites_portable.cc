// The portable site loop of the clover term's application (see
// clover_sites.h): each block row k of A(x) in(x) is summed as
// diag_k in_k + sum over j != k, j ascending, of A_kj in_j, in plain double
// arithmetic (no fused operations), then scale acc is added.
#include "clover_sites.h"

namespace clover_detail {

namespace {

inline int lower(int i, int j) { return i * (i - 1) / 2 + j; }  // i > j

template <bool Add>
void sites(const Sweep& w, int begin, int end) {
  for (int i = begin; i < end; ++i) {
    const double* A = w.blocks + static_cast<long>(kBlockDoubles) * i;
    const double* in = w.in + static_cast<long>(kSiteDoubles) * i;
    double x[kSiteDoubles], acc[kSiteDoubles];
    for (int k = 0; k < kSiteDoubles; ++k) x[k] = in[k];
    if (Add)
      for (int k = 0; k < kSiteDoubles; ++k)
        acc[k] = w.acc[static_cast<long>(kSiteDoubles) * i + k];
    double* out = w.out + static_cast<long>(kSiteDoubles) * i;
    for (int b = 0; b < 2; ++b) {
      const double* d = A + 6 * b;
      const double* o = A + 12 + kOffdDoubles * b;
      const double* xb = x + 12 * b;
      for (int k = 0; k < 6; ++k) {
        double re = d[k] * xb[2 * k], im = d[k] * xb[2 * k + 1];
        for (int j = 0; j < 6; ++j) {
          if (j == k) continue;
          // A_kj: the stored element below the diagonal, the conjugate of
          // the mirrored one above.
          const double* m = o + 2 * (j < k ? lower(k, j) : lower(j, k));
          const double mr = m[0], mi = j < k ? m[1] : -m[1];
          const double xr = xb[2 * j], xi = xb[2 * j + 1];
          re += mr * xr - mi * xi;
          im += mr * xi + mi * xr;
        }
        double* y = out + 12 * b + 2 * k;
        if (Add) {
          y[0] = re + w.scale * acc[12 * b + 2 * k];
          y[1] = im + w.scale * acc[12 * b + 2 * k + 1];
        } else {
          y[0] = re;
          y[1] = im;
        }
      }
    }
  }
}

void apply(const Sweep& w, int begin, int end) {
  if (w.acc != nullptr)
    sites<true>(w, begin, end);
  else
    sites<false>(w, begin, end);
}

const SiteLoops kLoops = {apply};

}  // namespace

const SiteLoops& portableLoops() { return kLoops; }

}  // namespace clover_detail
