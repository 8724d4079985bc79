// Traceless antihermitian projection of a colour-matrix field.
//
//  taproj(a)  replaces every matrix of a, on all sites, by
//             (a - adj(a)) / 2 - (i/3) Im tr(a) 1, its traceless
//             antihermitian part (an element of su(3)). A hermitian input
//             gives 0; a traceless antihermitian one is unchanged. No
//             communication; nothing is rejected.
//  TaprojEnv::getTime()  seconds spent in taproj over the whole run.
#ifndef VELTRA_TAPROJ_H
#define VELTRA_TAPROJ_H

#include "zam_types.h"

namespace Veltra {

namespace TaprojEnv {
extern double time_spent;
double getTime();
}  // namespace TaprojEnv

void taproj(ZAM::LatticeColorMatrix& a);

}  // namespace Veltra

#endif
