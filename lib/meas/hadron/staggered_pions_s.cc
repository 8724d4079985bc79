// The sixteen pion tastes (see staggered_pions_s.h).
#include "meas/hadron/staggered_pions_s.h"

namespace Veltra {

// Describes sixteen pion correlators as a list of rows and leaves their evaluation to
// computeCornerRows of the base class. The constructor reserves the rows under provisional names.
// compute then states for each row its name, offset, overall sign, sign fields and form of colour
// trace, and the names given there replace the provisional ones.
staggered_pions::staggered_pions(int time_extent,
                                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                                 Stag_shift_option shift_type)
    : staggered_hadron_corr(time_extent, 16, links, shift_type) {
  group_name = "Pseudoscalar";
  element_name = "Pi";
  for (int r = 0; r < n_rows; ++r) row_names[r] = "re_pion" + std::to_string(r);
}

void staggered_pions::compute(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& corner_props,
                              int j_decay) {
  const SignField a3{SignField::ALPHA, 3}, b0{SignField::BETA, 0}, b1{SignField::BETA, 1},
      b2{SignField::BETA, 2};
  const CornerForm L = CornerForm::L, A = CornerForm::A, B = CornerForm::B;
  // The beta fields follow the offset: b0, b1 or b2 is present exactly where that component is 1.
  // Each of the eight spatial offsets occurs twice, once without a3 and once with it; {1, 1, 0, 0}
  // gives row 5 with b0 b1 and row 12 with b0 b1 a3. The fourth component stays 0, so the
  // propagators of the spatial cube suffice.
  const std::vector<CornerRow> rows = {
      {"gamma5_CROSS_gamma5", {0, 0, 0, 0}, +1, {}, L},
      {"gamma5_CROSS_gamma0_gamma5", {1, 0, 0, 0}, +1, {b0}, A},
      {"gamma5_CROSS_gamma1_gamma5", {0, 1, 0, 0}, +1, {b1}, A},
      {"gamma5_CROSS_gamma2_gamma5", {0, 0, 1, 0}, +1, {b2}, A},
      {"gamma3_gamma5_CROSS_gamma3_gamma5", {0, 0, 0, 0}, -1, {a3}, L},
      {"gamma5_CROSS_gamma2_gamma3", {1, 1, 0, 0}, -1, {b0, b1}, B},
      {"gamma5_CROSS_gamma1_gamma3", {1, 0, 1, 0}, -1, {b0, b2}, B},
      {"gamma5_CROSS_gamma0_gamma3", {0, 1, 1, 0}, -1, {b1, b2}, B},
      {"gamma3_gamma5_CROSS_gamma1_gamma2", {1, 0, 0, 0}, -1, {b0, a3}, B},
      {"gamma3_gamma5_CROSS_gamma0_gamma2", {0, 1, 0, 0}, -1, {b1, a3}, B},
      {"gamma3_gamma5_CROSS_gamma0_gamma1", {0, 0, 1, 0}, -1, {b2, a3}, B},
      {"gamma5_CROSS_gamma3", {1, 1, 1, 0}, -1, {b0, b1, b2}, B},
      {"gamma3_gamma5_CROSS_gamma2", {1, 1, 0, 0}, +1, {b0, b1, a3}, B},
      {"gamma3_gamma5_CROSS_gamma1", {1, 0, 1, 0}, +1, {b0, b2, a3}, B},
      {"gamma3_gamma5_CROSS_gamma0", {0, 1, 1, 0}, +1, {b1, b2, a3}, B},
      {"gamma3_gamma5_CROSS_one", {1, 1, 1, 0}, -1, {a3, b0, b1, b2}, B},
  };
  computeCornerRows(corner_props, j_decay, "pions_s", rows);
}

}  // namespace Veltra
