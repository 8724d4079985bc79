// The word loops under the eigensolvers' fused passes (eig_fused.h), one
// set per instruction set: a portable set and, where the build and the
// processor have them, sets for AVX2 and AVX-512 (simd_paths.h), each
// compiled in a file of its own from one body (eig_loops_body.h). Words
// are fermion data, complex numbers as (re, im) pairs; every length m is a
// whole number of sites (24 words), so a multiple of 8.
//
//  Loops  the loops of one set:
//    dots(acc, x, v, n, m)   acc[2j] += Re sum conj(v_j) x, acc[2j+1] += Im,
//                            for the n vectors v[0..n-1].
//    combine(z, c, v, n, m)  z += sum_j c_j v_j, c_j = (c[2j], c[2j+1]).
//    rotation(psi, Apsi, p, Ap, k, m, acc)  with k = (c, t, mu):
//                            psi = t p + c psi, Apsi = t Ap + c Apsi,
//                            Ap = Apsi - mu psi (the new ones);
//                            acc[0] += |Ap|^2, acc[1..2] += <psi, p>.
//    direction(p, g, psi, k, m)  with k = (beta, Re c, Im c):
//                            p = g + beta (p - c psi).
//    dotNorm(p, q, m, acc)   acc[0] += Re sum conj(p) q, acc[1] += |p|^2.
//  loops()            the set in use: the widest the processor runs,
//                     unless usePath chose another.
//  pathAvailable(path)  whether the build holds the set and the processor
//                     runs it.
//  usePath(path)      makes path's set the one in use; false (and no
//                     change) when it is not available. For tests: every
//                     node must use the same set.
// The sets sum in different orders (lane by lane, then over the lanes), so
// they agree to rounding, not bit for bit.
#ifndef VELTRA_EIG_LOOPS_H
#define VELTRA_EIG_LOOPS_H

#include <cstddef>

namespace Veltra {
namespace eig_detail {

struct Loops {
  void (*dots)(double* acc, const double* x, const double* const* v, int n, size_t m);
  void (*combine)(double* z, const double* c, const double* const* v, int n, size_t m);
  void (*rotation)(double* psi, double* Apsi, const double* p, double* Ap, const double* k,
                   size_t m, double* acc);
  void (*direction)(double* p, const double* g, const double* psi, const double* k, size_t m);
  void (*dotNorm)(const double* p, const double* q, size_t m, double* acc);
};

const Loops& loops();
bool pathAvailable(int path);
bool usePath(int path);

// The sets of the build (null where it holds none).
extern const Loops portableLoops;
const Loops* avx2Loops();
const Loops* avx512Loops();

}  // namespace eig_detail
}  // namespace Veltra

#endif
