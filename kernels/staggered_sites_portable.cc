// The asqtad hopping term's portable site loop (see staggered_sites.h).
#include "staggered_sites.h"

#include <cstddef>

namespace staggered_detail {

namespace {

// r = m v as the data-parallel layer forms it: element i starts as the
// complex product m(i,0) v(0), and each later c adds the two real products
// of m(i,c) v(c) one after the other. m is stored transposed.
inline void matVec(const double* m, const double* v, double* r) {
  for (int i = 0; i < 3; ++i) {
    double re = m[2 * i] * v[0] - m[2 * i + 1] * v[1];
    double im = m[2 * i] * v[1] + m[2 * i + 1] * v[0];
    for (int c = 1; c < 3; ++c) {
      const double* e = m + 6 * c + 2 * i;
      re = (re + e[0] * v[2 * c]) - e[1] * v[2 * c + 1];
      im = (im + e[0] * v[2 * c + 1]) + e[1] * v[2 * c];
    }
    r[2 * i] = re;
    r[2 * i + 1] = im;
  }
}

void apply(const Sweep& w, const int* sites, int n) {
  for (int s = 0; s < n; ++s) {
    const size_t j = static_cast<size_t>(sites[s]);
    const int* g = w.gather + kTerms * j;
    const double* links = w.links + kTerms * kLinkDoubles * j;
    double acc[kSiteDoubles], t[kSiteDoubles];
    for (int k = 0; k < kTerms; ++k) {
      matVec(links + kLinkDoubles * k, source(w, g[k]), k == 0 ? acc : t);
      if (k == 0) continue;
      if (k < kTerms / 2)
        for (int c = 0; c < kSiteDoubles; ++c) acc[c] += t[c];
      else
        for (int c = 0; c < kSiteDoubles; ++c) acc[c] -= t[c];
    }
    double* out = w.out + kSiteDoubles * j;
    for (int c = 0; c < kSiteDoubles; ++c) out[c] = w.negate ? -acc[c] : acc[c];
  }
}

const SiteLoops kLoops = {apply};

}  // namespace

const SiteLoops& portableLoops() { return kLoops; }

}  // namespace staggered_detail
