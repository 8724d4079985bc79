// The site loop under the symmetric covariant shift of staggered fermions
// (StagCornerShifts, stag_prop_shifts_s.h), one loop per instruction set:
// a portable loop on the ZAM site types and, where the build and the
// processor have them, one on AVX-512 vectors (simd_paths.h). Every loop
// takes the same operations on each word in the same order, so all give
// the same words, bit for bit.
//
//  Leg    one step of a subset: the fermion f and the links U of the
//         step's direction (words of the ZAM site types: 6 a site, 18 a
//         link, row by row), the map's gathers ahead and
//         behind (Map::gatherIndex of the forward and backward shifts), and
//         the received faces: faceF the values of f, faceB the values of
//         U^+ f, both null on a single node.
//  Loops::subset(dest, legs, k, V, scale)  for each of the V sites j:
//         dest(j) = scale * sum over l < k of (U_l(j) f_l(ahead) + u_b)/2,
//         u_b = U_l(b)^+ f_l(b) for an on-node b = behind_l(j), else the
//         face value; the steps added in increasing l to a zero, then
//         scaled, in the words of the ZAM products. dest must not overlap
//         any f_l. No communication.
//  loops()            the loop in use: the widest the processor runs,
//                     unless usePath chose another.
//  pathAvailable(path)  whether the build holds the loop and the processor
//                     runs it.
//  usePath(path)      makes path's loop the one in use; false (and no
//                     change) when it is not available. For tests: every
//                     node must use the same loop.
#ifndef VELTRA_STAG_SHIFT_LOOPS_H
#define VELTRA_STAG_SHIFT_LOOPS_H

namespace Veltra {
namespace stag_shift_detail {

struct Leg {
  const double* f;
  const double* U;
  const int* ahead;
  const int* behind;
  const double* faceF;
  const double* faceB;
};

struct Loops {
  void (*subset)(double* dest, const Leg* legs, int k, int V, double scale);
};

const Loops& loops();
bool pathAvailable(int path);
bool usePath(int path);

// The loops of the build (null where it holds none).
extern const Loops portableLoops;
const Loops* avx512Loops();

}  // namespace stag_shift_detail
}  // namespace Veltra

#endif
