// The change of spin basis from the Dirac representation of the gamma
// matrices to the DeGrand-Rossi one used throughout the program.
//
//  DiracToDRMat()  the constant real orthogonal 4x4 spin matrix U with
//                  psi_DR = U psi_D; w = 1/sqrt(2):
//                      ( 0  w  0 -w )
//                      (-w  0  w  0 )
//                      ( 0  w  0  w )
//                      (-w  0 -w  0 )
//                  U diag(1, 1, -1, -1) U^T is the DeGrand-Rossi gamma_4.
#ifndef VELTRA_DIRACTODR_H
#define VELTRA_DIRACTODR_H

#include "zam_types.h"

namespace Veltra {

ZAM::SpinMatrix DiracToDRMat();

}  // namespace Veltra

#endif
