// Inside the Wilson hopping-term kernel: what the driver (wilson_kernel.cc)
// hands to the site loops, and the site loops of each instruction set.
//
// The site loops of one instruction set live in a source file of their own,
// compiled for that set; the driver calls them only after the processor
// said it runs them. This header therefore holds only data and
// declarations: no function bodies that a file compiled for a wider
// instruction set could lend to the others.
//
// Half-spinor: the upper two spins of (1 +/- gamma_mu) psi, or that times
// a link, 12 doubles in the order of a fermion's first two spins (spin,
// colour, re/im). Faces travel between nodes in this form.
#ifndef VELTRA_WILSON_SITES_H
#define VELTRA_WILSON_SITES_H

#include <cstdint>

namespace wfm_detail {

constexpr int kSiteDoubles = 24;  // one fermion site
constexpr int kLinkDoubles = 18;  // one 3 x 3 complex matrix
// One site's packed links: its four own, then the four its backward hops
// use (see wilson_kernel.h).
constexpr int kSiteLinkDoubles = 8 * kLinkDoubles;
constexpr int kHalfDoubles = 12;  // one half-spinor
constexpr int kHops = 8;          // hop 2 mu: from x + mu; hop 2 mu + 1: from x - mu

// Row s of gamma_mu = Gamma(2^mu) has its one non-zero entry in column
// kGammaCol[mu][s], with the value kGammaPhase[mu][s] (the data-parallel
// layer's table; the portable loops check that the two agree).
enum Phase { kPlusOne = 0, kMinusOne = 1, kPlusI = 2, kMinusI = 3 };
constexpr int kGammaCol[4][4] = {{3, 2, 1, 0}, {3, 2, 1, 0}, {2, 3, 0, 1}, {2, 3, 0, 1}};
constexpr int kGammaPhase[4][4] = {{kPlusI, kPlusI, kMinusI, kMinusI},
                                   {kMinusOne, kPlusOne, kPlusOne, kMinusOne},
                                   {kPlusI, kMinusI, kMinusI, kPlusI},
                                   {kPlusOne, kPlusOne, kPlusOne, kPlusOne}};

// sigma * phase for sigma = +1 or -1 (for template arguments; internal
// linkage keeps every file to its own copy).
static constexpr int signedPhase(int sigma, int phase) {
  return sigma > 0 ? phase
                   : (phase == kPlusOne    ? kMinusOne
                      : phase == kMinusOne ? kPlusOne
                      : phase == kPlusI    ? kMinusI
                                           : kPlusI);
}

// A term of (1 + Sigma gamma_Mu): spin s = 0, 1 of its projection is
// psi_s + phase[s] psi_col[s]; spin s = 2, 3 of its spread form is
// phase[s] r_col[s], r the half-spinor (col[s] is then 0 or 1).
template <int Mu, int Sigma>
struct Term {
  static constexpr int col[4] = {kGammaCol[Mu][0], kGammaCol[Mu][1], kGammaCol[Mu][2],
                                 kGammaCol[Mu][3]};
  static constexpr int phase[4] = {
      signedPhase(Sigma, kGammaPhase[Mu][0]), signedPhase(Sigma, kGammaPhase[Mu][1]),
      signedPhase(Sigma, kGammaPhase[Mu][2]), signedPhase(Sigma, kGammaPhase[Mu][3])};
};

// One half application: the output half-field, the input half-field of the
// other checkerboard, the links of the sites of each, the received faces
// and the neighbour table of the output checkerboard.
//
// nbr[8 i + hop] for output site i: a value j below `half` is the input
// site j; a value half + f is slot f of `recv`, which holds (1 - s gamma_mu)
// psi for a forward hop and V^dag (1 + s gamma_mu) psi for a backward hop,
// computed by the node that holds the neighbour.
//
// Several fields at once (the slices of a five-dimensional field): outs[s]
// and ins[s] for s = 0 .. n-1, and the received faces interleaved by
// slice, slot f of slice s at recv + kHalfDoubles (n f + s), so that the
// faces of one site for all slices lie together.
struct Sweep {
  double* out;
  const double* in;
  const double* linksOut;  // kSiteLinkDoubles per output site
  const double* linksIn;   // kSiteLinkDoubles per input site (for the faces)
  const double* recv;      // kHalfDoubles per slot (n per slot for fields)
  const int32_t* nbr;
  int32_t half;
  int dag;  // 0: s = +1, 1: s = -1
  double* const* outs = nullptr;
  const double* const* ins = nullptr;
  int n = 1;
  // The loop over several fields writes the output sites past the caches
  // (streaming stores, where the arithmetic has them). Only for outputs
  // too large to be read back from the caches; every outs[s] then starts
  // on a 64-byte line.
  bool stream = false;
};

// The site loops of one instruction set.
//  sites(w, n, faces): D psi at the output sites 0 .. n - 1, in order;
//    faces false promises that no neighbour of them is a slot.
//  forwardFaces(w, dst, src, n, mu): dst[k] = (1 - s gamma_mu) psi(src[k]),
//    the half-spinor a node below needs for its forward hop.
//  backwardFaces(w, dst, src, n, mu): dst[k] = V_mu(src[k])^dag
//    (1 + s gamma_mu) psi(src[k]), for the backward hop of a node above.
// The same on the w.n fields outs/ins (the Fields forms):
//  sitesFields(w, n, faces): D psi_s at the output sites 0 .. n - 1, site by
//    site, every field of a site before the next site, so that a site's
//    links and received faces are read once for all fields; with w.stream
//    set, the output is in memory, not only in the caches, on return;
//  forwardFacesFields, backwardFacesFields: dst[n k + s] for field s, the
//    faces of one site for all fields together.
struct SiteLoops {
  void (*sites)(const Sweep& w, int n, bool faces);
  void (*forwardFaces)(const Sweep& w, double* dst, const int32_t* src, int n, int mu);
  void (*backwardFaces)(const Sweep& w, double* dst, const int32_t* src, int n, int mu);
  void (*sitesFields)(const Sweep& w, int n, bool faces);
  void (*forwardFacesFields)(const Sweep& w, double* dst, const int32_t* src, int n, int mu);
  void (*backwardFacesFields)(const Sweep& w, double* dst, const int32_t* src, int n, int mu);
};

const SiteLoops& portableLoops();
// Null when this build holds no such loops.
const SiteLoops* avx2Loops();
const SiteLoops* avx512Loops();

}  // namespace wfm_detail

#endif
