// What the hopping terms that run on the Wilson kernel (wilson_kernel.h)
// share: the process-wide use count that starts the kernel for the first
// of them and stops it after the last, the kernel record of this layout and
// the packing of the links into the kernel's form. The four-dimensional
// hopping term and the array hopping term of the five-dimensional operators
// both count here, so the kernel runs while either kind exists.
//
//  refcount           live counted hopping terms of both kinds (0 at start).
//  fillArg(arg)       sets arg.nodeExtent to the layout's sub-grid extents
//                     and arg.wrapOnNode[mu] to 1 where the machine has one
//                     node in direction mu, else 0; the mode fields keep
//                     what the record's constructor gave them.
//  acquire(arg)       the first live hopping term (refcount 0) starts the
//                     kernel with arg; then refcount rises by one.
//                     Collective when it starts the kernel.
//  release(arg)       a positive refcount falls by one; the last one stops
//                     the kernel. At 0 nothing happens.
//  packLinks(u, w, p) writes the kernel's packed links for the Nd fields u
//                     scaled by w[mu]: for on-node site k, direction mu and
//                     colours i, j, p[144 k + 18 mu + 2 (3 i + j) + c] is
//                     part c (0 real, 1 imaginary) of w[mu] u[mu](k)(j, i),
//                     the transpose (not the adjoint), and
//                     p[144 k + 72 + 18 mu + 2 (3 i + j) + c] the same of
//                     the adjoint of w[mu] u[mu](k - mu), that is part c of
//                     conj(w[mu] u[mu](k - mu)(i, j)). p holds sitesOnNode x 144
//                     doubles. u must have Nd fields. Collective (the
//                     back-shifted links come over the faces).
//
// PackedLinks: what one hopping term on the kernel holds, its packed links
//  and its share of the use count. Not copyable.
//  pack(u, w, failure)  (re)packs the links u scaled by w into a block of
//                     sitesOnNode x 1152 bytes from the layer's allocator
//                     (pool hint 1, then 0; a node that gets neither ends
//                     the job with the text failure), refills the kernel
//                     record and takes a share on its first pack (a later
//                     pack replaces the links and keeps the one share).
//  links()            the packed links (null before the first pack).
//  halfSites()        sitesOnNode / 2, the sites of one checkerboard.
//  The destructor frees the links and gives back the share: the last
//  share stops the kernel. One never packed leaves the count alone.
#ifndef VELTRA_VEK_DSLASH_ENV_H
#define VELTRA_VEK_DSLASH_ENV_H

#include "wilson_kernel.h"
#include "zam.h"

namespace Veltra {
namespace VEKDslashEnv {

extern int refcount;

void fillArg(WilsonArg& arg);
void acquire(WilsonArg& arg);
void release(WilsonArg& arg);
void packLinks(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const double weight[ZAM::Nd],
               double* packed);

class PackedLinks {
 public:
  PackedLinks() {}
  ~PackedLinks();
  PackedLinks(const PackedLinks&) = delete;
  PackedLinks& operator=(const PackedLinks&) = delete;

  void pack(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const double weight[ZAM::Nd],
            const char* failure);
  const double* links() const { return packed; }
  int halfSites() const { return half; }

 private:
  double* packed = nullptr;
  WilsonArg arg;
  int half = 0;
};

}  // namespace VEKDslashEnv
}  // namespace Veltra

#endif
