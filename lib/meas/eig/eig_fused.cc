// The fused and blocked vector passes of the eigensolvers (see
// eig_fused.h). A site holds 24 doubles (12 complex numbers); the passes
// over several vectors walk the range in blocks of kBlock sites, so that
// the block of a target stays in the cache while the vectors stream past.
#include "meas/eig/eig_fused.h"

#include <algorithm>

#include "meas/eig/eig_loops.h"
#include "zam_internal.h"

namespace Veltra {
namespace eig_detail {
namespace fused {

namespace {

constexpr int kWordsPerSite = 24;
constexpr int kBlock = 64;
typedef std::complex<double> Cd;

void sameShape(const Slices& a, const Slices& b, const char* who) {
  if (a.slices != b.slices || a.sites != b.sites)
    ZAM::fatal(who, ": vectors of ", a.slices, " and ", b.slices, " slices over ", a.sites,
               " and ", b.sites, " sites");
}

// Calls f(first word, words) for each block of the range.
template <class F>
void forEachBlock(int sites, F f) {
  for (int first = 0; first < sites; first += kBlock) {
    const int n = std::min(kBlock, sites - first);
    f(static_cast<size_t>(first) * kWordsPerSite, static_cast<size_t>(n) * kWordsPerSite);
  }
}

void globalSum(double* v, int n) {
  if (n > 0) ZAM::Internal::globalSumArray(v, n);
}

// The words of slice k of every vector of a list, offset by at.
std::vector<const double*> sliceOfAll(const Slices& vecs, int k, size_t at) {
  std::vector<const double*> out(vecs.count());
  for (int j = 0; j < vecs.count(); ++j) out[j] = vecs(j, k) + at;
  return out;
}

// Local <v_j, x_t> into out[t * n + j].
void nodeInnerProducts(Cd* out, const Slices& xs, const Slices& vecs) {
  const int m = xs.count(), n = vecs.count();
  std::fill(out, out + static_cast<size_t>(m) * n, Cd(0, 0));
  forEachBlock(xs.sites, [&](size_t at, size_t words) {
    for (int k = 0; k < xs.slices; ++k) {
      const std::vector<const double*> v = sliceOfAll(vecs, k, at);
      for (int t = 0; t < m; ++t)
        loops().dots(reinterpret_cast<double*>(out + t * n), xs(t, k) + at, v.data(), n, words);
    }
  });
}

}  // namespace

void innerProducts(Cd* out, const Slices& x, const Slices& vecs) {
  sameShape(x, vecs, "innerProducts");
  nodeInnerProducts(out, x, vecs);
  globalSum(reinterpret_cast<double*>(out), 2 * vecs.count());
}

void projectOut(const Slices& targets, const Slices& vecs) {
  sameShape(targets, vecs, "projectSet");
  const int m = targets.count(), n = vecs.count();
  std::vector<Cd> c(static_cast<size_t>(m) * n);
  nodeInnerProducts(c.data(), targets, vecs);
  globalSum(reinterpret_cast<double*>(c.data()), 2 * m * n);
  for (Cd& x : c) x = -x;
  forEachBlock(targets.sites, [&](size_t at, size_t words) {
    for (int k = 0; k < targets.slices; ++k) {
      const std::vector<const double*> v = sliceOfAll(vecs, k, at);
      for (int t = 0; t < m; ++t)
        loops().combine(targets(t, k) + at, reinterpret_cast<const double*>(c.data() + t * n),
                        v.data(), n, words);
    }
  });
}

void transformBasis(const Slices& vecs, const Cd* U) {
  const int N = vecs.count();
  std::vector<double> old(static_cast<size_t>(N) * kBlock * kWordsPerSite);
  std::vector<const double*> v(N);
  for (int k = 0; k < vecs.slices; ++k)
    forEachBlock(vecs.sites, [&](size_t at, size_t words) {
      for (int j = 0; j < N; ++j) {
        std::copy(vecs(j, k) + at, vecs(j, k) + at + words, old.data() + j * words);
        v[j] = old.data() + j * words;
      }
      for (int col = 0; col < N; ++col) {
        double* z = vecs(col, k) + at;
        std::fill(z, z + words, 0.0);
        loops().combine(z, reinterpret_cast<const double*>(U + static_cast<size_t>(N) * col),
                        v.data(), N, words);
      }
    });
}

std::vector<double> innerAndNorm(const Slices& p, const Slices& q) {
  sameShape(p, q, "innerAndNorm");
  std::vector<double> v(2, 0.0);
  forEachBlock(p.sites, [&](size_t at, size_t words) {
    for (int k = 0; k < p.slices; ++k) loops().dotNorm(p(0, k) + at, q(0, k) + at, words, v.data());
  });
  globalSum(v.data(), 2);
  return v;
}

RitzSums ritzRotation(const Slices& f, double c, double t, double mu) {
  double sums[3] = {0, 0, 0};
  const double k[3] = {c, t, mu};
  const size_t m = static_cast<size_t>(f.sites) * kWordsPerSite;
  for (int j = 0; j < f.slices; ++j) loops().rotation(f(0, j), f(1, j), f(2, j), f(3, j), k, m, sums);
  globalSum(sums, 3);
  return RitzSums{sums[0], Cd(sums[1], sums[2])};
}

void directionUpdate(const Slices& f, double beta, Cd c) {
  const double k[3] = {beta, c.real(), c.imag()};
  const size_t m = static_cast<size_t>(f.sites) * kWordsPerSite;
  for (int j = 0; j < f.slices; ++j) loops().direction(f(0, j), f(1, j), f(2, j), k, m);
}

}  // namespace fused
}  // namespace eig_detail
}  // namespace Veltra
