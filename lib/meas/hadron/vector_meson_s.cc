// The vector mesons (see vector_meson_s.h).
#include "meas/hadron/vector_meson_s.h"

namespace Veltra {

vector_meson::vector_meson(int time_extent, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                           Stag_shift_option shift_type)
    : staggered_hadron_corr(time_extent, 4, links, shift_type) {
  group_name = "Vector_meson";
  element_name = "Vec";
}

void vector_meson::compute(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& corner_props,
                           int j_decay) {
  // Every row carries alpha(1), whatever its direction.
  const SignField a1{SignField::ALPHA, 1};
  const std::vector<CornerRow> rows = {
      {"gamma_x_CROSS_gamma_x", {1, 0, 0, 0}, +1, {a1}, CornerForm::A},
      {"gamma_y_CROSS_gamma_y", {0, 1, 0, 0}, +1, {a1}, CornerForm::A},
      {"gamma_z_CROSS_gamma_z", {0, 0, 1, 0}, +1, {a1}, CornerForm::A},
  };
  // The table is zeroed before the rows are filled, so the row nothing
  // computes is written as zeros.
  computeCornerRows(corner_props, j_decay, "staggeredScalars", rows);
  row_names[3] = "M_VT";
}

}  // namespace Veltra
