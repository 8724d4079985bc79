// The unit (free) gauge field: every link the 3x3 identity.
//
//  unitGauge(u)  sets every field of u (as many as it holds; a gauge field
//                has Nd = 4) to the unit matrix at every site of this node.
//                No communication.
#ifndef VELTRA_UNIT_GAUGE_H
#define VELTRA_UNIT_GAUGE_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void unitGauge(ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

}  // namespace Veltra

#endif
