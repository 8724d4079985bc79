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
//   and may provide
//   multiply2(m, a, b, ra, rb)       V a and V b with one link, the same
//                                    results as two single products (which
//                                    stand in where A has none)
//   accumulate<Mu, Sigma, First>(acc, r)  acc = (First) or += the four-spin
//                                    form of r, a term of (1 + Sigma gamma_Mu)
//   store(o, acc)                    a site's 24 doubles
//   and may provide
//   storeSite(o, acc)                the same doubles by fewer, wider
//                                    stores (the loop over the slices uses
//                                    it; the one-field loop keeps store)
//   streamSite(o, acc), streamFence()  the same by streaming stores, o on a
//                                    64-byte line, and the fence after them
//                                    (the loop over the slices uses them
//                                    when the sweep asks to stream)
//
// Per output site the terms are summed as forward mu = 0, backward mu = 0,
// forward mu = 1, ..., backward mu = 3, the first assigned. A neighbour on
// another node enters as its received half-spinor, which that node computed
// with the same project as the on-node branch. For a backward hop the
// on-node branch multiplies by the packed adjoint of the back-shifted link
// with multiply, and the node above by its own link with multiplyAdj: the
// adjoint's elements are the link's with exact sign changes, and each
// arithmetic makes the same products from them either way. So the sum
// does not depend on where the neighbour lies.
#ifndef VELTRA_WILSON_SWEEP_H
#define VELTRA_WILSON_SWEEP_H

#include <type_traits>

#include "wilson_sites.h"

namespace wfm_detail {

// Whether the arithmetic A has the two-field products.
template <class A, class = void>
struct HasPairProducts : std::false_type {};
template <class A>
struct HasPairProducts<A, std::void_t<decltype(&A::multiply2)>> : std::true_type {};

// Whether the arithmetic A has a wider store of a whole site.
template <class A, class = void>
struct HasSiteStore : std::false_type {};
template <class A>
struct HasSiteStore<A, std::void_t<decltype(&A::storeSite)>> : std::true_type {};

// Whether the arithmetic A has streaming stores of a whole site.
template <class A, class = void>
struct HasStreamStore : std::false_type {};
template <class A>
struct HasStreamStore<A, std::void_t<decltype(&A::streamSite)>> : std::true_type {};

template <class A, int S>
struct SweepLoops {
  typedef typename A::Half Half;
  typedef typename A::Full Full;

  static const double* site(const double* base, int64_t j) { return base + kSiteDoubles * j; }
  // Site j's own link in direction mu, and the back-shifted one its
  // backward hop in direction mu uses, packed as V_mu(j - mu)^dag.
  static const double* link(const double* base, int64_t j, int mu) {
    return base + kSiteLinkDoubles * j + kLinkDoubles * mu;
  }
  static const double* backLink(const double* base, int64_t j, int mu) {
    return base + kSiteLinkDoubles * j + kLinkDoubles * (4 + mu);
  }
  // Slot j of the faces at recv, consecutive slots stride doubles apart.
  static const double* slot(const Sweep& w, const double* recv, int64_t stride, int32_t j) {
    return recv + stride * (j - w.half);
  }

  // The forward and backward terms of direction Mu at output site i, from
  // the input field in and the faces at recv (stride doubles a slot).
  template <int Mu, bool First, bool Faces>
  static inline void hopPair(const Sweep& w, const double* in, const double* recv,
                             int64_t stride, int i, const int32_t* nb, Full& acc) {
    int32_t j = nb[2 * Mu];
    const Half hf = (Faces && j >= w.half) ? A::load(slot(w, recv, stride, j))
                                           : A::template project<Mu, -S>(site(in, j));
    A::template accumulate<Mu, -S, First>(acc, A::multiply(link(w.linksOut, i, Mu), hf));

    j = nb[2 * Mu + 1];
    const Half hb =
        (Faces && j >= w.half)
            ? A::load(slot(w, recv, stride, j))
            : A::multiply(backLink(w.linksOut, i, Mu), A::template project<Mu, S>(site(in, j)));
    A::template accumulate<Mu, S, false>(acc, hb);
  }

  static inline void multiply2(const double* m, const Half& a, const Half& b, Half& ra,
                               Half& rb) {
    if constexpr (HasPairProducts<A>::value) {
      A::multiply2(m, a, b, ra, rb);
    } else {
      ra = A::multiply(m, a);
      rb = A::multiply(m, b);
    }
  }

  // hopPair for two fields at once (in0, in1 with their faces at recv0,
  // recv1): each link is prepared once for both, and each field gets the
  // terms hopPair gives it.
  template <int Mu, bool First, bool Faces>
  static inline void hopPair2(const Sweep& w, const double* in0, const double* in1,
                              const double* recv0, const double* recv1, int64_t stride, int i,
                              const int32_t* nb, Full& acc0, Full& acc1) {
    int32_t j = nb[2 * Mu];
    Half r0, r1;
    if (Faces && j >= w.half)
      multiply2(link(w.linksOut, i, Mu), A::load(slot(w, recv0, stride, j)),
                   A::load(slot(w, recv1, stride, j)), r0, r1);
    else
      multiply2(link(w.linksOut, i, Mu), A::template project<Mu, -S>(site(in0, j)),
                   A::template project<Mu, -S>(site(in1, j)), r0, r1);
    A::template accumulate<Mu, -S, First>(acc0, r0);
    A::template accumulate<Mu, -S, First>(acc1, r1);

    j = nb[2 * Mu + 1];
    if (Faces && j >= w.half) {
      r0 = A::load(slot(w, recv0, stride, j));
      r1 = A::load(slot(w, recv1, stride, j));
    } else {
      multiply2(backLink(w.linksOut, i, Mu), A::template project<Mu, S>(site(in0, j)),
                A::template project<Mu, S>(site(in1, j)), r0, r1);
    }
    A::template accumulate<Mu, S, false>(acc0, r0);
    A::template accumulate<Mu, S, false>(acc1, r1);
  }

  // siteSum for fields f and f + 1 of w.
  template <bool Faces, bool Stream>
  __attribute__((always_inline)) static inline void siteSum2(const Sweep& w, int f,
                                                            int64_t stride, int i,
                                                            const int32_t* nb) {
    const double* in0 = w.ins[f];
    const double* in1 = w.ins[f + 1];
    const double* recv0 = w.recv + kHalfDoubles * f;
    const double* recv1 = recv0 + kHalfDoubles;
    Full acc0, acc1;
    hopPair2<0, true, Faces>(w, in0, in1, recv0, recv1, stride, i, nb, acc0, acc1);
    hopPair2<1, false, Faces>(w, in0, in1, recv0, recv1, stride, i, nb, acc0, acc1);
    hopPair2<2, false, Faces>(w, in0, in1, recv0, recv1, stride, i, nb, acc0, acc1);
    hopPair2<3, false, Faces>(w, in0, in1, recv0, recv1, stride, i, nb, acc0, acc1);
    storeSite<Stream>(w.outs[f] + static_cast<int64_t>(kSiteDoubles) * i, acc0);
    storeSite<Stream>(w.outs[f + 1] + static_cast<int64_t>(kSiteDoubles) * i, acc1);
  }

  // A site of a slice: A's streamSite when streaming and A has one, else
  // its storeSite where it has one (the same doubles written by fewer,
  // wider stores), else its store.
  template <bool Stream>
  static inline void storeSite(double* o, const Full& acc) {
    if constexpr (Stream && HasStreamStore<A>::value)
      A::streamSite(o, acc);
    else if constexpr (HasSiteStore<A>::value)
      A::storeSite(o, acc);
    else
      A::store(o, acc);
  }

  // D psi at output site i into out, every term in the fixed order.
  template <bool Faces>
  __attribute__((always_inline)) static inline void siteSum(const Sweep& w, const double* in,
                                                           double* out, const double* recv,
                                                           int64_t stride, int i,
                                                           const int32_t* nb) {
    Full acc;
    hopPair<0, true, Faces>(w, in, recv, stride, i, nb, acc);
    hopPair<1, false, Faces>(w, in, recv, stride, i, nb, acc);
    hopPair<2, false, Faces>(w, in, recv, stride, i, nb, acc);
    hopPair<3, false, Faces>(w, in, recv, stride, i, nb, acc);
    A::store(out + static_cast<int64_t>(kSiteDoubles) * i, acc);
  }

  // Asks for the links and the on-node neighbours of output site i ahead of
  // their use: the loop runs kPrefetchAhead sites behind these requests.
  // The loop over several fields asks only kFieldsPrefetchAhead sites
  // ahead: most of what it asks for is already in the caches (the block's
  // links, the neighbours the other fields' passes brought in), and eight
  // sites ahead its requests crowd out the loads they are meant to serve.
  // At 16^4 x 8 slices, 2 ahead instead of 8 took the median application
  // from 0.106 to 0.073 us per site and slice on one process and from
  // 0.219 to 0.181 on eight (alternated runs, best of three); 0 (none)
  // gave 0.084 on one process.
  static constexpr int kPrefetchAhead = 8;
  static constexpr int kFieldsPrefetchAhead = 2;
  static inline void prefetchLines(const double* p, int bytes) {
    const char* c = reinterpret_cast<const char*>(p);
    for (int b = 0; b < bytes; b += 64) __builtin_prefetch(c + b, 0, 3);
    __builtin_prefetch(c + bytes - 1, 0, 3);
  }
  static inline void prefetchNeighbours(const Sweep& w, const double* in, int i) {
    const int32_t* nb = w.nbr + kHops * static_cast<int64_t>(i);
    for (int h = 0; h < kHops; ++h)
      if (nb[h] < w.half) prefetchLines(site(in, nb[h]), kSiteDoubles * sizeof(double));
  }
  static inline void prefetchSite(const Sweep& w, const double* in, int i) {
    prefetchLines(link(w.linksOut, i, 0), kSiteLinkDoubles * sizeof(double));
    prefetchNeighbours(w, in, i);
  }

  // The site loops are flattened: every product and projection of a site
  // is inlined into them. Left to its own limits the compiler kept the
  // adjoint link products out of line in the AVX-512 one-field loops and
  // the AVX2 loops over slices (a call for every backward hop, its
  // operands passed through memory): those loops then ran up to twice as
  // slow as inlined when the backward links were gathered from the
  // neighbours, and still about 30% slower in the fastest 8-process
  // application of D once each site's eight links lay side by side.
  template <bool Faces>
  __attribute__((flatten)) static void sites(const Sweep& w, int n) {
    for (int i = 0; i < n; ++i) {
      if (i + kPrefetchAhead < n) prefetchSite(w, w.in, i + kPrefetchAhead);
      siteSum<Faces>(w, w.in, w.out, w.recv, kHalfDoubles, i,
                     w.nbr + kHops * static_cast<int64_t>(i));
    }
  }

  // In blocks of sites, every field over the block in turn: the block's
  // links come from memory for the first field and serve the others from
  // the cache, while each field's pass streams its neighbours as the
  // one-field loop does.
  // 128 sites: their links (144 kB) stay in the second-level cache while
  // every field passes over them; a field's pass over a block is long
  // enough for the prefetches to run ahead.
  //
  // Streaming: at 16^4 x 8 slices the output of one application (50 MB)
  // cannot stay in the caches until it is read again, and a plain store
  // first reads every line it writes. Streaming stores skip that read:
  // the application took 0.058-0.060 us per site and slice instead of
  // 0.067-0.070 on one process (three alternated runs), and the
  // domain-wall CG iteration 7% less on one process and 2-6% less on
  // eight.
  static constexpr int kBlockSites = 128;
  template <bool Faces, bool Stream>
  __attribute__((flatten)) static void sitesFields(const Sweep& w, int n) {
    const int fields = w.n;
    const int64_t stride = static_cast<int64_t>(kHalfDoubles) * fields;
    for (int i0 = 0; i0 < n; i0 += kBlockSites) {
      const int i1 = i0 + kBlockSites < n ? i0 + kBlockSites : n;
      int f = 0;
      for (; f + 1 < fields; f += 2)
        for (int i = i0; i < i1; ++i) {
          if (i + kFieldsPrefetchAhead < n) {
            prefetchSite(w, w.ins[f], i + kFieldsPrefetchAhead);
            prefetchNeighbours(w, w.ins[f + 1], i + kFieldsPrefetchAhead);
          }
          siteSum2<Faces, Stream>(w, f, stride, i, w.nbr + kHops * static_cast<int64_t>(i));
        }
      for (; f < fields; ++f) {
        const double* in = w.ins[f];
        double* out = w.outs[f];
        const double* recv = w.recv + kHalfDoubles * f;
        for (int i = i0; i < i1; ++i) {
          if (i + kFieldsPrefetchAhead < n) prefetchSite(w, in, i + kFieldsPrefetchAhead);
          siteSum<Faces>(w, in, out, recv, stride, i, w.nbr + kHops * static_cast<int64_t>(i));
        }
      }
    }
    if constexpr (Stream && HasStreamStore<A>::value) A::streamFence();
  }

  // The input site j a face is projected from, and (mu >= 0) the link the
  // backward face multiplies it by: face sites lie strided through the
  // field, where the processor's own prefetching finds them late.
  static inline void prefetchFaceSource(const Sweep& w, const double* in, int32_t j, int mu) {
    prefetchLines(site(in, j), kSiteDoubles * sizeof(double));
    if (mu >= 0) prefetchLines(link(w.linksIn, j, mu), kLinkDoubles * sizeof(double));
  }
  static inline void prefetchFaceSources(const Sweep& w, int32_t j, int mu) {
    prefetchFaceSource(w, w.ins[0], j, mu);
    for (int f = 1; f < w.n; ++f) prefetchLines(site(w.ins[f], j), kSiteDoubles * sizeof(double));
  }

  // Face k of field f goes to dst + kHalfDoubles (fields k + f).
  template <int Mu>
  static void forwardFaces(const Sweep& w, double* dst, const int32_t* src, int n) {
    for (int k = 0; k < n; ++k) {
      if (k + kPrefetchAhead < n) prefetchFaceSource(w, w.in, src[k + kPrefetchAhead], -1);
      A::store(dst + static_cast<int64_t>(kHalfDoubles) * k,
               A::template project<Mu, -S>(site(w.in, src[k])));
    }
  }
  template <int Mu>
  static void forwardFacesFields(const Sweep& w, double* dst, const int32_t* src, int n) {
    const int fields = w.n;
    for (int k = 0; k < n; ++k) {
      if (k + kPrefetchAhead < n) prefetchFaceSources(w, src[k + kPrefetchAhead], -1);
      for (int f = 0; f < fields; ++f)
        A::store(dst + static_cast<int64_t>(kHalfDoubles) * (static_cast<int64_t>(k) * fields + f),
                 A::template project<Mu, -S>(site(w.ins[f], src[k])));
    }
  }

  template <int Mu>
  static void backwardFaces(const Sweep& w, double* dst, const int32_t* src, int n) {
    for (int k = 0; k < n; ++k) {
      if (k + kPrefetchAhead < n) prefetchFaceSource(w, w.in, src[k + kPrefetchAhead], Mu);
      A::store(dst + static_cast<int64_t>(kHalfDoubles) * k,
               A::multiplyAdj(link(w.linksIn, src[k], Mu),
                              A::template project<Mu, S>(site(w.in, src[k]))));
    }
  }
  template <int Mu>
  static void backwardFacesFields(const Sweep& w, double* dst, const int32_t* src, int n) {
    const int fields = w.n;
    for (int k = 0; k < n; ++k) {
      if (k + kPrefetchAhead < n) prefetchFaceSources(w, src[k + kPrefetchAhead], Mu);
      for (int f = 0; f < fields; ++f)
        A::store(dst + static_cast<int64_t>(kHalfDoubles) * (static_cast<int64_t>(k) * fields + f),
                 A::multiplyAdj(link(w.linksIn, src[k], Mu),
                                A::template project<Mu, S>(site(w.ins[f], src[k]))));
    }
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
  static void forwardFacesFieldsOf(const Sweep& w, double* dst, const int32_t* src, int n,
                                   int mu) {
    inDirection(mu, [&](auto m) { forwardFacesFields<decltype(m)::value>(w, dst, src, n); });
  }
  static void backwardFacesFieldsOf(const Sweep& w, double* dst, const int32_t* src, int n,
                                    int mu) {
    inDirection(mu, [&](auto m) { backwardFacesFields<decltype(m)::value>(w, dst, src, n); });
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
  template <int S>
  static void sitesFieldsSigned(const Sweep& w, int n, bool faces) {
    if (w.stream)
      faces ? SweepLoops<A, S>::template sitesFields<true, true>(w, n)
            : SweepLoops<A, S>::template sitesFields<false, true>(w, n);
    else
      faces ? SweepLoops<A, S>::template sitesFields<true, false>(w, n)
            : SweepLoops<A, S>::template sitesFields<false, false>(w, n);
  }
  static void sitesFields(const Sweep& w, int n, bool faces) {
    w.dag == 0 ? sitesFieldsSigned<1>(w, n, faces) : sitesFieldsSigned<-1>(w, n, faces);
  }
  static void forwardFaces(const Sweep& w, double* dst, const int32_t* src, int n, int mu) {
    w.dag == 0 ? SweepLoops<A, 1>::forwardFacesOf(w, dst, src, n, mu)
               : SweepLoops<A, -1>::forwardFacesOf(w, dst, src, n, mu);
  }
  static void backwardFaces(const Sweep& w, double* dst, const int32_t* src, int n, int mu) {
    w.dag == 0 ? SweepLoops<A, 1>::backwardFacesOf(w, dst, src, n, mu)
               : SweepLoops<A, -1>::backwardFacesOf(w, dst, src, n, mu);
  }
  static void forwardFacesFields(const Sweep& w, double* dst, const int32_t* src, int n, int mu) {
    w.dag == 0 ? SweepLoops<A, 1>::forwardFacesFieldsOf(w, dst, src, n, mu)
               : SweepLoops<A, -1>::forwardFacesFieldsOf(w, dst, src, n, mu);
  }
  static void backwardFacesFields(const Sweep& w, double* dst, const int32_t* src, int n,
                                  int mu) {
    w.dag == 0 ? SweepLoops<A, 1>::backwardFacesFieldsOf(w, dst, src, n, mu)
               : SweepLoops<A, -1>::backwardFacesFieldsOf(w, dst, src, n, mu);
  }
};

template <class A>
const SiteLoops& loopsOver() {
  static const SiteLoops loops = {
      &LoopsOver<A>::sites,       &LoopsOver<A>::forwardFaces,
      &LoopsOver<A>::backwardFaces, &LoopsOver<A>::sitesFields,
      &LoopsOver<A>::forwardFacesFields, &LoopsOver<A>::backwardFacesFields};
  return loops;
}

}  // namespace wfm_detail

#endif
