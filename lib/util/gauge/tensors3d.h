// Constant three-index integer tensors, each built on its first use.
//
//  antiSymTensor3d(i, j, k)  the totally antisymmetric symbol eps_ijk:
//                            +1 for (0,1,2) and its cyclic shifts, -1 for
//                            the odd permutations, 0 otherwise.
//  symTensor3d(i, j, k)      |eps_ijk|: 1 for the six permutations of
//                            (0,1,2), 0 otherwise.
//  ETensor3d(alpha, j, k)    E(0) = diag(1, -1, 0), E(1) = diag(0, 1, -1).
// Indices lie in 0..2, alpha in 0..1. An index outside its range ends the
// job through ZAM::fatal with "<name>: indices out of bounds: i,j,k="
// (ETensor3d: "alpha,j,k=") and the three values separated by blanks. No
// communication; each node builds its own tables.
#ifndef VELTRA_TENSORS3D_H
#define VELTRA_TENSORS3D_H

namespace Veltra {

int antiSymTensor3d(int i, int j, int k);
int symTensor3d(int i, int j, int k);
int ETensor3d(int alpha, int j, int k);

}  // namespace Veltra

#endif
