// The sixteen pion tastes of staggered quarks from the eight propagators of
// the spatial unit cube around the source.
//
// staggered_pions(time_extent, links, shift_type)  sixteen rows, group
//     "Pseudoscalar", element "Pi", provisional row names "re_pion0" ..
//     "re_pion15" (staggered_hadron_corr_s.h).
// compute(corner_props, j_decay)  corner_props[i] the propagator from the
//     cube corner of index i (stag_prop_shifts_s.h); fills the sixteen rows,
//     each the time-slice sums of sign * sign fields * a colour trace of G0,
//     its shift S by the row's offset and the corner propagator G of that
//     offset, and names them "gamma5_CROSS_gamma5" .. "gamma3_gamma5_CROSS_one".
//     Other than eight propagators ("pions_s: input quark props has the
//     wrong number of elements. It should be 8 but is N") or j_decay other
//     than 3 ("pions_s: j_decay must be 3 for just now. It is N") end the
//     job. Collective.
#ifndef VELTRA_STAGGERED_PIONS_S_H
#define VELTRA_STAGGERED_PIONS_S_H

#include "meas/hadron/staggered_hadron_corr_s.h"

namespace Veltra {

class staggered_pions : public staggered_hadron_corr {
 public:
  staggered_pions(int time_extent, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                  Stag_shift_option shift_type);
  void compute(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& corner_props, int j_decay) override;
};

}  // namespace Veltra

#endif
