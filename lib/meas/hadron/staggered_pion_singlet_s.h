// The four-link (taste-singlet) staggered pseudoscalar "gamma5_CROSS_one"
// of two propagators the caller chooses.
//
// staggered_pion_singlet(time_extent, links, shift_type)  one row, group
//     "SingletPseudoscalar", element "Pi", an empty row name
//     (staggered_hadron_corr_s.h).
// compute(G_a, G_b, j_decay)  sizes the table 1 x L3 and fills row 0 with
//     the time-slice sums of beta(0) beta(1) beta(2) beta(3) tr[S^+ G_b], S
//     = shift_deltaProp((1, 1, 1, 1), G_a): G_a moved across the whole
//     hypercube as the shift option selects. j_decay other than 3 ends the
//     job ("pion_sing_s: j_decay must be 3 for just now. It is N"), as does
//     an unsupported option. Collective.
// compute(corner_props, j_decay)  computes nothing; the table stays as it
//     was.
#ifndef VELTRA_STAGGERED_PION_SINGLET_S_H
#define VELTRA_STAGGERED_PION_SINGLET_S_H

#include "meas/hadron/staggered_hadron_corr_s.h"

namespace Veltra {

class staggered_pion_singlet : public staggered_hadron_corr {
 public:
  staggered_pion_singlet(int time_extent, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                         Stag_shift_option shift_type);
  void compute(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& corner_props, int j_decay) override;
  void compute(ZAM::LatticeStaggeredPropagator G_a, ZAM::LatticeStaggeredPropagator G_b,
               int j_decay);
};

}  // namespace Veltra

#endif
