// Inside the asqtad hopping term: the site loops of its application, which
// the term (lib/actions/ferm/linop/asqtad_dslash.cc) hands the packed links
// of its state, the field's site array, the received face and the gather
// table of its sixteen terms.
//
// The term of a sink site x is
//   out(x) = s [ sum_{k<8} L_k(x) in(x + d_k) - sum_{k>=8} L_k(x) in(x - d_k) ]
// with s = -1 for negate, else +1; k = 0..7 the forward terms (direction
// k / 2, one hop for even k, three for odd k) and k = 8..15 the backward
// ones, whose links are the back-shifted adjoints.
//
// Storage (host byte order, doubles): a staggered site is 3 complex
// numbers (6 doubles); the packed links hold kTerms links a site, site
// major, link k of site j at 18 (kTerms j + k) and stored TRANSPOSED,
// column by column: element (i, c) of L_k(j) at 6 c + 2 i. The gather
// table holds kTerms entries a site, site major: entry g below sitesOnNode
// is the on-node source site, otherwise g - sitesOnNode is the slot in the
// received face of the output site's checkerboard.
//
// The portable loop forms every product and sum in the order of the
// data-parallel layer's whole-field form of the term (each matrix times
// vector as that layer forms it, the terms in order k = 0..15), so the two
// give the same bits; the SIMD loops use fused multiply-adds in another
// order (the terms spread over several accumulators, so that the sums do
// not wait on one another, added in a fixed order) and agree with it to
// rounding. Every loop sums a site's terms in an order of its own that
// does not depend on where the sources came from, so no loop's result
// depends on the node grid. The site loops of one instruction set live in
// a source file of their own, compiled for that set.
#ifndef VELTRA_STAGGERED_SITES_H
#define VELTRA_STAGGERED_SITES_H

#include <cstddef>

namespace staggered_detail {

constexpr int kTerms = 16;
constexpr int kLinkDoubles = 18;
constexpr int kSiteDoubles = 6;

struct Sweep {
  double* out;
  const double* in;
  const double* links;           // packed, see above
  const int* gather;             // kTerms entries a site
  const double* face;            // received face (null where none)
  int sitesOnNode;
  bool negate;
};

// The source vector of gather entry g.
inline const double* source(const Sweep& w, int g) {
  return g < w.sitesOnNode ? w.in + kSiteDoubles * static_cast<size_t>(g)
                           : w.face + kSiteDoubles * static_cast<size_t>(g - w.sitesOnNode);
}

// out(x) for the sites sites[0 .. n-1]. out must not be the storage of in.
struct SiteLoops {
  void (*apply)(const Sweep& w, const int* sites, int n);
};

const SiteLoops& portableLoops();
// Null when this build holds no such loops.
const SiteLoops* avx2Loops();
const SiteLoops* avx512Loops();

}  // namespace staggered_detail

#endif
