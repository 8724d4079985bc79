// The site loops of the Wilson hopping-term kernel, written once over the
// arithmetic of an instruction set. Each wilson_sites_*.cc file defines its
// arithmetic A in an unnamed namespace and takes its loops from
// loopsOver<A>(); every instantiation is then private to that file, so code
// compiled for a wider instruction set never stands in for another file's.
//
// A provides
//   Half, Full                       register forms of a half-spinor and a site
//   project<Mu, Sigma>(psi)          upper spins of (1 + Sigma gamma_Mu) psi
//   load(f), store(f, h)             a half-spinor in face form (12 doubles)
//   multiply(m, h), multiplyAdj(m, h)  V h and V^dag h, m the transposed link
//   accumulate<Mu, Sigma, First>(acc, r)  acc = (First) or += the four-spin
//                                    form of r, a term of (1 + Sigma gamma_Mu)
//   store(o, acc)                    a site's 24 doubles
//
// Per output site the terms are summed as forward mu = 0, backward mu = 0,
// forward mu = 1, ..., backward mu = 3, the first assigned. A neighbour on
// another node enters as its received half-spinor, which that node computed
// with the same project (and multiplyAdj for a backward hop) as the on-node
// branch: the sum does not depend on where the neighbour lies.
#ifndef VELTRA_WILSON_SWEEP_H
#define VELTRA_WILSON_SWEEP_H

#include <type_traits>

#include "wilson_sites.h"

namespace wfm_detail {

template <class A, int S>
struct SweepLoops {
  typedef typename A::Half Half;
  typedef typename A::Full Full;

  static const double* site(const double* base, int64_t j) { return base + kSiteDoubles * j; }
  static const double* link(const double* base, int64_t j, int mu) {
    return base + 4 * kLinkDoubles * j + kLinkDoubles * mu;
  }
  static const double* slot(const Sweep& w, int32_t j) {
    return w.recv + static_cast<int64_t>(kHalfDoubles) * (j - w.half);
  }

  template <int Mu, bool First, bool Faces>
  static inline void hopPair(const Sweep& w, int i, const int32_t* nb, Full& acc) {
    int32_t j = nb[2 * Mu];
    const Half hf =
        (Faces && j >= w.half) ? A::load(slot(w, j)) : A::template project<Mu, -S>(site(w.in, j));
    A::template accumulate<Mu, -S, First>(acc, A::multiply(link(w.linksOut, i, Mu), hf));

    j = nb[2 * Mu + 1];
    const Half hb =
        (Faces && j >= w.half)
            ? A::load(slot(w, j))
            : A::multiplyAdj(link(w.linksIn, j, Mu), A::template project<Mu, S>(site(w.in, j)));
    A::template accumulate<Mu, S, false>(acc, hb);
  }

  // Asks for the links and the on-node neighbours of output site i ahead of
  // their use: the loop runs kPrefetchAhead sites behind these requests.
  static constexpr int kPrefetchAhead = 8;
  static inline void prefetchLines(const double* p, int bytes) {
    const char* c = reinterpret_cast<const char*>(p);
    for (int b = 0; b < bytes; b += 64) __builtin_prefetch(c + b, 0, 3);
    __builtin_prefetch(c + bytes - 1, 0, 3);
  }
  static inline void prefetchSite(const Sweep& w, int i) {
    const int32_t* nb = w.nbr + kHops * static_cast<int64_t>(i);
    prefetchLines(link(w.linksOut, i, 0), 4 * kLinkDoubles * sizeof(double));
    for (int mu = 0; mu < 4; ++mu)
      if (nb[2 * mu + 1] < w.half)
        prefetchLines(link(w.linksIn, nb[2 * mu + 1], mu), kLinkDoubles * sizeof(double));
    for (int h = 0; h < kHops; ++h)
      if (nb[h] < w.half) prefetchLines(site(w.in, nb[h]), kSiteDoubles * sizeof(double));
  }

  template <bool Faces>
  static void sites(const Sweep& w, int n) {
    for (int i = 0; i < n; ++i) {
      if (i + kPrefetchAhead < n) prefetchSite(w, i + kPrefetchAhead);
      const int32_t* nb = w.nbr + kHops * static_cast<int64_t>(i);
      Full acc;
      hopPair<0, true, Faces>(w, i, nb, acc);
      hopPair<1, false, Faces>(w, i, nb, acc);
      hopPair<2, false, Faces>(w, i, nb, acc);
      hopPair<3, false, Faces>(w, i, nb, acc);
      A::store(w.out + static_cast<int64_t>(kSiteDoubles) * i, acc);
    }
  }

  template <int Mu>
  static void forwardFaces(const Sweep& w, double* dst, const int32_t* src, int n) {
    for (int k = 0; k < n; ++k)
      A::store(dst + static_cast<int64_t>(kHalfDoubles) * k,
               A::template project<Mu, -S>(site(w.in, src[k])));
  }

  template <int Mu>
  static void backwardFaces(const Sweep& w, double* dst, const int32_t* src, int n) {
    for (int k = 0; k < n; ++k)
      A::store(dst + static_cast<int64_t>(kHalfDoubles) * k,
               A::multiplyAdj(link(w.linksIn, src[k], Mu),
                              A::template project<Mu, S>(site(w.in, src[k]))));
  }

  // f(std::integral_constant<int, mu>()) for a direction known at run time.
  template <class F>
  static void inDirection(int mu, F f) {
    switch (mu) {
      case 0:
        f(std::integral_constant<int, 0>());
        break;
      case 1:
        f(std::integral_constant<int, 1>());
        break;
      case 2:
        f(std::integral_constant<int, 2>());
        break;
      default:
        f(std::integral_constant<int, 3>());
        break;
    }
  }

  static void forwardFacesOf(const Sweep& w, double* dst, const int32_t* src, int n, int mu) {
    inDirection(mu, [&](auto m) { forwardFaces<decltype(m)::value>(w, dst, src, n); });
  }

  static void backwardFacesOf(const Sweep& w, double* dst, const int32_t* src, int n, int mu) {
    inDirection(mu, [&](auto m) { backwardFaces<decltype(m)::value>(w, dst, src, n); });
  }
};

template <class A>
struct LoopsOver {
  static void sites(const Sweep& w, int n, bool faces) {
    if (w.dag == 0)
      faces ? SweepLoops<A, 1>::template sites<true>(w, n)
            : SweepLoops<A, 1>::template sites<false>(w, n);
    else
      faces ? SweepLoops<A, -1>::template sites<true>(w, n)
            : SweepLoops<A, -1>::template sites<false>(w, n);
  }
  static void forwardFaces(const Sweep& w, double* dst, const int32_t* src, int n, int mu) {
    w.dag == 0 ? SweepLoops<A, 1>::forwardFacesOf(w, dst, src, n, mu)
               : SweepLoops<A, -1>::forwardFacesOf(w, dst, src, n, mu);
  }
  static void backwardFaces(const Sweep& w, double* dst, const int32_t* src, int n, int mu) {
    w.dag == 0 ? SweepLoops<A, 1>::backwardFacesOf(w, dst, src, n, mu)
               : SweepLoops<A, -1>::backwardFacesOf(w, dst, src, n, mu);
  }
};

template <class A>
const SiteLoops& loopsOver() {
  static const SiteLoops loops = {&LoopsOver<A>::sites, &LoopsOver<A>::forwardFaces,
                                  &LoopsOver<A>::backwardFaces};
  return loops;
}

}  // namespace wfm_detail

#endif
