// The domain-wall field transform: a fixed reshuffle of the chiral halves
// of the slices of a five-dimensional field, exactly invertible. With P+ =
// chiralProjectPlus (spin components 0, 1) and P- = chiralProjectMinus (2,
// 3), and N5 = psi.size():
//
//   PLUS:  chi[s] = P- psi[s] + P+ psi[s+1]   (s + 1 taken modulo N5),
//   MINUS: chi[s] = P- psi[s] + P+ psi[s-1]   (s - 1 taken modulo N5):
//
// the P- half stays in its slice, the P+ half moves one slice cyclically,
// down for PLUS and up for MINUS; MINUS is the inverse and the adjoint of
// PLUS. PLUS takes a four-dimensional source in slice 0 to the source of
// the domain-wall system (P- in slice 0, P+ in slice N5-1); MINUS takes a
// five-dimensional solution back so that slice 0 holds the
// four-dimensional one. For N5 = 1 both are the identity.
//
// DwfFld(chi, psi, isign)  chi reallocated to psi.size() slices (old
//     contents dropped), every slice assigned on all sites; chi and psi
//     must be different arrays. An isign other than PLUS or MINUS ends the
//     job with "invalid option", an empty psi with "DwfFld: the field has
//     no slices".
#ifndef VELTRA_DWFFLD_W_H
#define VELTRA_DWFFLD_W_H

#include "actions/ferm/linop/plus_minus.h"
#include "zam.h"

namespace Veltra {

void DwfFld(ZAM::multi1d<ZAM::LatticeFermion>& chi, const ZAM::multi1d<ZAM::LatticeFermion>& psi,
            PlusMinus isign);

}  // namespace Veltra

#endif
