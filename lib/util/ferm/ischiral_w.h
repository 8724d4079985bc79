// Chirality test of a four-dimensional fermion field.
//
// isChiralVector(psi)  +1 (CH_PLUS) when psi lies in the positive-chirality
//     sector (only spin components 0 and 1, gamma5 = +1), -1 (CH_MINUS) in
//     the negative one, 0 otherwise. With tot = norm2(psi) and chi =
//     <psi, gamma5 psi> over all sites (the squared norm of components 0
//     and 1 minus that of 2 and 3), psi counts as chiral when tot - |chi|
//     <= fuzz |chi| (fuzz = 1e-10), and its sign is that of chi (chi = 0,
//     the zero field, gives -1). A field with a NaN is not chiral.
// Collective (two global sums); the same result on every node.
#ifndef VELTRA_ISCHIRAL_W_H
#define VELTRA_ISCHIRAL_W_H

#include "zam.h"

namespace Veltra {

int isChiralVector(const ZAM::LatticeFermion& psi);

}  // namespace Veltra

#endif
