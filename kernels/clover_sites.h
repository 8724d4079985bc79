// Inside the clover term: the site loops of its application, which the
// term (clover_term_zam_w.cc) hands the packed per-site blocks and the
// fields' site arrays.
//
// The site loops of one instruction set live in a source file of their own,
// compiled for that set; the term calls them only after the processor said
// it runs them. This header therefore holds only data and declarations.
//
// Packed blocks (72 doubles a site, the layout of PrimitiveClovTriang):
// diag[2][6] (12 doubles), then offd[2][15] complex (re, im; 60 doubles).
// Block b acts on spins 2b and 2b + 1, i.e. on the complex numbers
// 6b .. 6b + 5 of a fermion site (component k = 3 s + colour within the
// block); offd[b][i (i - 1) / 2 + j] is its element (i, j), i > j, and the
// element (j, i) is its conjugate.
#ifndef VELTRA_CLOVER_SITES_H
#define VELTRA_CLOVER_SITES_H

namespace clover_detail {

constexpr int kBlockDoubles = 72;  // one site's packed blocks
constexpr int kSiteDoubles = 24;   // one fermion site
constexpr int kOffdDoubles = 30;   // one block's off-diagonal elements

// out(x) = A(x) in(x) + scale acc(x) for the sites x = begin .. end - 1
// (acc null: no addition). Each site's input and acc are read whole before
// its output is written, so out may be the storage of in or of acc.
struct Sweep {
  double* out;
  const double* in;
  const double* acc;
  double scale;
  const double* blocks;
};

struct SiteLoops {
  void (*apply)(const Sweep& w, int begin, int end);
};

const SiteLoops& portableLoops();
// Null when this build holds no such loops.
const SiteLoops* avx2Loops();
const SiteLoops* avx512Loops();

}  // namespace clover_detail

#endif
