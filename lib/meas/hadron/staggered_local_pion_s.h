// The local staggered pseudoscalar "gamma5_CROSS_gamma5" of two propagators
// the caller chooses, without shift, sign field or link: one object serves
// several pairs, each compute followed by its own dump.
//
// staggered_local_pion(time_extent, links, shift_type)  one row, group
//     "Pseudoscalar", element "Pi", row name "re_pion0"
//     (staggered_hadron_corr_s.h).
// compute(q1, q2, j_decay)  row 0 = the time-slice sums of tr[q1^+ q2],
//     named "gamma5_CROSS_gamma5"; q1 and q2 are not changed. j_decay other
//     than 3 ("pions_s: j_decay must be 3 for just now. It is N") and a
//     lattice time extent other than time_extent (the row keeps its length:
//     "invalid resize in 1d") end the job. Collective.
// compute(corner_props, j_decay)  ends the job: the local pion needs two
//     propagators ("staggered_local_pion: compute takes two propagators").
#ifndef VELTRA_STAGGERED_LOCAL_PION_S_H
#define VELTRA_STAGGERED_LOCAL_PION_S_H

#include "meas/hadron/staggered_hadron_corr_s.h"

namespace Veltra {

class staggered_local_pion : public staggered_hadron_corr {
 public:
  staggered_local_pion(int time_extent, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                       Stag_shift_option shift_type);
  void compute(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& corner_props, int j_decay) override;
  void compute(ZAM::LatticeStaggeredPropagator& q1, ZAM::LatticeStaggeredPropagator& q2,
               int j_decay);
};

}  // namespace Veltra

#endif
