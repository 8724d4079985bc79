// Jacobi diagonalisation of the Hermitian N x N matrix of an operator A in
// the span of N vectors, with every rotation applied to the vectors.
//
// The matrix is held as its diagonal lambda (N reals) and its strict upper
// triangle off_diag packed by the larger index: entry p(p-1)/2 + q, q < p,
// holds element (q, p) = <psi_q, A psi_p>.
//
// SN_Jacob(psi, N, lambda, off_diag, tol, max_iter, s)  sweeps over the
//     pairs (p, q), q < p, rotating each whose |element|^2 exceeds
//     |tol^2 lambda_q lambda_p|, until a sweep rotates nothing; prints
//     "Jacobi converged after <sweeps> iters", sorts lambda (and psi on s)
//     ascending in |lambda| and returns the number of sweeps (the last one
//     rotating nothing). off_diag is left rotated, not permuted. Only the
//     first N vectors and the sites of s are touched: the rotations and
//     the sort are gathered into one N x N matrix and applied to the
//     vectors in one blocked pass when the sweeps end. More than max_iter
//     sweeps end the job with "too many Jacobi iterations: <max_iter + 1>".
// SN_Jacob_Array(psi, ...)  the same for five-dimensional vectors, one row
//     of N5 slices per vector.
// Collective only through the caller's matrix: it is the same on every
// node, so every node rotates alike; the rotations themselves are local.
#ifndef VELTRA_SN_JACOB_H
#define VELTRA_SN_JACOB_H

#include "zam.h"

namespace Veltra {

int SN_Jacob(ZAM::multi1d<ZAM::LatticeFermion>& psi, int N, ZAM::multi1d<ZAM::Real>& lambda,
             ZAM::multi1d<ZAM::Complex>& off_diag, ZAM::Real tol, int max_iter,
             const ZAM::OrderedSubset& s);
int SN_Jacob_Array(ZAM::multi2d<ZAM::LatticeFermion>& psi, int N, ZAM::multi1d<ZAM::Real>& lambda,
                   ZAM::multi1d<ZAM::Complex>& off_diag, ZAM::Real tol, int max_iter,
                   const ZAM::OrderedSubset& s);

}  // namespace Veltra

#endif
