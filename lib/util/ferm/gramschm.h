// Gram-Schmidt projection: the vectors of a set projected out of one or
// more target fields, on the sites of an ordered subset s only (other
// sites keep their values). The set is taken as orthonormal already:
// nothing is normalised. For each target, in index order, and within it
// for each vector v = vec[j], j = 0, 1, ..., N-1 in order:
//     xp = <v, psi> on s (summed over all nodes), then psi[s] -= v xp,
// so every coefficient is taken with the target as already reduced by the
// vectors before it (the sequential order); for an orthonormal set the
// result is psi minus its components along the N vectors.
//
// Four-dimensional forms (LatticeFermion):
//   GramSchm(psi, vec, s)                   one target, one vector
//   GramSchm(psi, vec, s), vec a multi1d    one target, all vectors
//   GramSchm(psi, vec, N, s)                one target, vec[0..N-1]
//   GramSchm(psi, vec, s), psi a multi1d    all targets, all vectors
//   GramSchm(psi, vec, N, s)                all targets, vec[0..N-1]
//   GramSchm(psi, n_targets, vec, n_vectors, s)
//                                           psi[0..n_targets-1], vec[0..n_vectors-1]
// Five-dimensional forms (a vector is a multi1d of N5 LatticeFermion
// slices; the inner product is the sum over the slices, each slice's
// inner product one global sum, and the update applies to every slice):
//   GramSchmArray(psi, vec, s)              psi and vec multi1d; N5 = psi.size()
//   GramSchmArray(psi, vec, s)              psi multi1d, vec multi2d (one row a
//                                           vector): all rows; N5 = psi.size()
//   GramSchmArray(psi, vec, N, s)           the same with rows 0..N-1
//   GramSchmArray(psi, vec, s)              psi and vec multi2d: every row of psi,
//                                           every row of vec; N5 = vec.size1()
//   GramSchmArray(psi, vec, N, s)           the same with rows 0..N-1 of vec
//   GramSchmArray(psi, n_targets, vec, n_vectors, s)
//                                           rows 0..n_targets-1 of psi,
//                                           0..n_vectors-1 of vec
// A count of zero or less leaves the targets unchanged. A count larger
// than the array it counts, or vectors with fewer slices than N5, ends the
// job with a message naming both numbers.
//
// Collective: every node makes the same calls (one global sum per
// coefficient and slice). No temporary field is allocated.
#ifndef VELTRA_GRAMSCHM_H
#define VELTRA_GRAMSCHM_H

#include "zam.h"

namespace Veltra {

void GramSchm(ZAM::LatticeFermion& psi, const ZAM::LatticeFermion& vec,
              const ZAM::OrderedSubset& s);
void GramSchm(ZAM::LatticeFermion& psi, const ZAM::multi1d<ZAM::LatticeFermion>& vec,
              const ZAM::OrderedSubset& s);
void GramSchm(ZAM::LatticeFermion& psi, const ZAM::multi1d<ZAM::LatticeFermion>& vec, int N,
              const ZAM::OrderedSubset& s);
void GramSchm(ZAM::multi1d<ZAM::LatticeFermion>& psi,
              const ZAM::multi1d<ZAM::LatticeFermion>& vec, const ZAM::OrderedSubset& s);
void GramSchm(ZAM::multi1d<ZAM::LatticeFermion>& psi,
              const ZAM::multi1d<ZAM::LatticeFermion>& vec, int N, const ZAM::OrderedSubset& s);
void GramSchm(ZAM::multi1d<ZAM::LatticeFermion>& psi, int n_targets,
              const ZAM::multi1d<ZAM::LatticeFermion>& vec, int n_vectors,
              const ZAM::OrderedSubset& s);

void GramSchmArray(ZAM::multi1d<ZAM::LatticeFermion>& psi,
                   const ZAM::multi1d<ZAM::LatticeFermion>& vec, const ZAM::OrderedSubset& s);
void GramSchmArray(ZAM::multi1d<ZAM::LatticeFermion>& psi,
                   const ZAM::multi2d<ZAM::LatticeFermion>& vec, const ZAM::OrderedSubset& s);
void GramSchmArray(ZAM::multi1d<ZAM::LatticeFermion>& psi,
                   const ZAM::multi2d<ZAM::LatticeFermion>& vec, int N,
                   const ZAM::OrderedSubset& s);
void GramSchmArray(ZAM::multi2d<ZAM::LatticeFermion>& psi,
                   const ZAM::multi2d<ZAM::LatticeFermion>& vec, const ZAM::OrderedSubset& s);
void GramSchmArray(ZAM::multi2d<ZAM::LatticeFermion>& psi,
                   const ZAM::multi2d<ZAM::LatticeFermion>& vec, int N,
                   const ZAM::OrderedSubset& s);
void GramSchmArray(ZAM::multi2d<ZAM::LatticeFermion>& psi, int n_targets,
                   const ZAM::multi2d<ZAM::LatticeFermion>& vec, int n_vectors,
                   const ZAM::OrderedSubset& s);

}  // namespace Veltra

#endif
