// Sixteen scalar-channel correlators of staggered quarks from the eight
// propagators of the spatial unit cube around the source.
//
// staggered_scalars(time_extent, links, shift_type)  sixteen rows, group
//     "Here_are_all_16_scalars", element "Sc", row names "re_sc0" ..
//     "re_sc15", which compute keeps (staggered_hadron_corr_s.h).
// compute(corner_props, j_decay)  fills the sixteen rows by the eight-corner
//     scheme of the pions (staggered_pions_s.h) with the scalar rows. Other
//     than eight propagators ("staggeredScalars: input quark props has the
//     wrong number of elements. It should be 8 but is N") or j_decay other
//     than 3 ("staggeredScalars: j_decay must be 3 for just now. It is N")
//     end the job. Collective.
#ifndef VELTRA_STAGGERED_SCALARS_S_H
#define VELTRA_STAGGERED_SCALARS_S_H

#include "meas/hadron/staggered_hadron_corr_s.h"

namespace Veltra {

class staggered_scalars : public staggered_hadron_corr {
 public:
  staggered_scalars(int time_extent, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                    Stag_shift_option shift_type);
  void compute(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& corner_props, int j_decay) override;
};

}  // namespace Veltra

#endif
