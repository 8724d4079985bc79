// The sixteen scalars (see staggered_scalars_s.h).
#include "meas/hadron/staggered_scalars_s.h"

namespace Veltra {

staggered_scalars::staggered_scalars(int time_extent,
                                     const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                                     Stag_shift_option shift_type)
    : staggered_hadron_corr(time_extent, 16, links, shift_type) {
  group_name = "Here_are_all_16_scalars";
  element_name = "Sc";
  for (int r = 0; r < n_rows; ++r) row_names[r] = "re_sc" + std::to_string(r);
}

void staggered_scalars::compute(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& corner_props,
                                int j_decay) {
  const SignField a1{SignField::ALPHA, 1}, a2{SignField::ALPHA, 2}, a3{SignField::ALPHA, 3},
      b0{SignField::BETA, 0}, b1{SignField::BETA, 1}, b2{SignField::BETA, 2};
  const CornerForm L = CornerForm::L, A = CornerForm::A, B = CornerForm::B;
  // The sign-field products as the rows state them (b2 b2 included).
  // clang-format off
  const std::vector<CornerRow> rows = {
      {nullptr, {0, 0, 0, 0}, -1, {a1, b0}, L},  // re_sc0
      {nullptr, {1, 0, 0, 0}, +1, {a1}, A},  // re_sc1
      {nullptr, {0, 1, 0, 0}, +1, {a2}, A},  // re_sc2
      {nullptr, {0, 0, 1, 0}, +1, {a3}, A},  // re_sc3
      {nullptr, {0, 0, 0, 0}, -1, {b0, a1, a3}, L},  // re_sc4
      {nullptr, {1, 1, 0, 0}, +1, {b0, a2}, B},  // re_sc5
      {nullptr, {1, 0, 1, 0}, +1, {b0, a3}, B},  // re_sc6
      {nullptr, {0, 1, 1, 0}, +1, {b1, a3}, B},  // re_sc7
      {nullptr, {1, 0, 0, 0}, -1, {b0, b2}, B},  // re_sc8
      {nullptr, {0, 1, 0, 0}, -1, {b1, b2}, B},  // re_sc9
      {nullptr, {0, 0, 1, 0}, -1, {b2, b2}, B},  // re_sc10
      {nullptr, {1, 1, 1, 0}, -1, {a1, a2, a3}, B},  // re_sc11
      {nullptr, {1, 1, 0, 0}, +1, {b0, b1, b2}, B},  // re_sc12
      {nullptr, {1, 0, 1, 0}, +1, {b0, b2, b2}, B},  // re_sc13
      {nullptr, {0, 1, 1, 0}, +1, {b1, b2, b2}, B},  // re_sc14
      {nullptr, {1, 1, 1, 0}, +1, {b0, b1}, B},  // re_sc15
  };
  // clang-format on
  computeCornerRows(corner_props, j_decay, "staggeredScalars", rows);
}

}  // namespace Veltra
