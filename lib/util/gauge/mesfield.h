// The clover-leaf lattice field strength of a gauge field, which the clover
// term is built from.
//
//  mesField(f, u)  u: Nd = 4 link fields, u[mu](x) the link from x to
//      x + mu. f is resized to 6 (whatever it held) and receives, for the
//      planes p = 0..5 = (0,1), (0,2), (0,3), (1,2), (1,3), (2,3),
//
//        F_{mu nu}(x) = (Q_{mu nu}(x) - Q_{mu nu}(x)^dag) / 8,
//
//      Q the sum of the four plaquette leaves that start and end at x, each
//      traversed with mu before nu. F is antihermitian (exactly: the adjoint
//      of the same field is subtracted); its trace is kept. F_{nu mu} =
//      -F_{mu nu} is not stored. On all sites; collective (shifts).
#ifndef VELTRA_MESFIELD_H
#define VELTRA_MESFIELD_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void mesField(ZAM::multi1d<ZAM::LatticeColorMatrix>& f,
              const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

}  // namespace Veltra

#endif
