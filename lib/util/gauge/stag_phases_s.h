// The staggered sign fields, each four LatticeInteger fields of +1 and -1,
// made once per run on first use and kept to its end.
//
// StagPhases::alpha(mu)  (-1)^(x_0 + ... + x_{mu-1}): the Kogut-Susskind
//     phase of direction mu (alpha(0) is +1 everywhere), which the asqtad
//     state multiplies into the thin links.
// StagPhases::beta(mu)   (-1)^(x_{mu+1} + ... + x_3): the complementary
//     sign (beta(3) is +1 everywhere) of the taste structures.
// x_nu is the global coordinate of a site. mu must lie in 0..3 (not
// checked). The first call of a family fills that family only, over the
// sites of this node, without communication; the layout must exist by
// then. The references stay valid to the end of the run.
#ifndef VELTRA_STAG_PHASES_S_H
#define VELTRA_STAG_PHASES_S_H

#include "zam.h"

namespace Veltra {
namespace StagPhases {

const ZAM::LatticeInteger& alpha(int mu);
const ZAM::LatticeInteger& beta(int mu);

}  // namespace StagPhases
}  // namespace Veltra

#endif
