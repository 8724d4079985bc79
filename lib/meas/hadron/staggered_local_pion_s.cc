// The local pseudoscalar of two propagators (see staggered_local_pion_s.h).
#include "meas/hadron/staggered_local_pion_s.h"

namespace Veltra {

staggered_local_pion::staggered_local_pion(int time_extent,
                                           const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                                           Stag_shift_option shift_type)
    : staggered_hadron_corr(time_extent, 1, links, shift_type) {
  // The rest of the base is already built here: one row, set to zero, under the placeholder name
  // that compute replaces.
  group_name = "Pseudoscalar";
  element_name = "Pi";
  row_names[0] = "re_pion0";
}

// The base declares this form pure virtual, so it has to exist for the class to be instantiated.
void staggered_local_pion::compute(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>&, int) {
  ZAM::fatal("staggered_local_pion: compute takes two propagators");
}

void staggered_local_pion::compute(ZAM::LatticeStaggeredPropagator& q1,
                                   ZAM::LatticeStaggeredPropagator& q2, int j_decay) {
  requireTimeDirection3(j_decay, "pions_s");
  const int L3 = ZAM::Layout::lattSize()[3];
  // The row is written in place, so its length has to match the lattice before the loop below
  // runs.
  if (L3 != corr_table.size1()) ZAM::fatal("invalid resize in 1d");
  const ZAM::multi1d<ZAM::Complex> s = timeSliceSums(localInnerProduct(q1, q2));
  // Assignment, not addition: a second compute replaces the row of the first.
  for (int t = 0; t < L3; ++t) corr_table(0, t) = s[t];
  row_names[0] = "gamma5_CROSS_gamma5";
}

}  // namespace Veltra
