// The one-link vector-meson correlators of staggered quarks in the three
// spatial directions, from the eight propagators of the spatial unit cube.
//
// vector_meson(time_extent, links, shift_type)  four rows, group
//     "Vector_meson", element "Vec", empty row names
//     (staggered_hadron_corr_s.h).
// compute(corner_props, j_decay)  rows 0..2 by the eight-corner scheme of
//     the pions (staggered_pions_s.h): alpha(1) tr[S G^+] for the offsets
//     along x, y and z, named "gamma_x_CROSS_gamma_x", "gamma_y_CROSS_gamma_y",
//     "gamma_z_CROSS_gamma_z"; row 3, "M_VT", is computed by nothing and
//     holds zeros. Refuses as the scalars do, with their texts
//     ("staggeredScalars: ..."). Collective.
#ifndef VELTRA_VECTOR_MESON_S_H
#define VELTRA_VECTOR_MESON_S_H

#include "meas/hadron/staggered_hadron_corr_s.h"

namespace Veltra {

class vector_meson : public staggered_hadron_corr {
 public:
  vector_meson(int time_extent, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
               Stag_shift_option shift_type);
  void compute(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& corner_props, int j_decay) override;
};

}  // namespace Veltra

#endif
