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
//                     colours i, j, p[72 k + 18 mu + 2 (3 i + j) + c] is
//                     part c (0 real, 1 imaginary) of w[mu] u[mu](k)(j, i),
//                     the transpose (not the adjoint). p holds sitesOnNode
//                     x 72 doubles. u must have Nd fields.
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

}  // namespace VEKDslashEnv
}  // namespace Veltra

#endif
