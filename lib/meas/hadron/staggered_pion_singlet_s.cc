// The taste-singlet pseudoscalar (see staggered_pion_singlet_s.h).
#include "meas/hadron/staggered_pion_singlet_s.h"

#include "util/gauge/stag_phases_s.h"

namespace Veltra {

// Correlates one propagator, moved by one site in all four directions, with a second one and keeps
// the time-slice sums as the only row of the table. The constructor just sets the group and
// element names; the row gets its name, length and values in the three-argument compute, which
// must therefore run before the table is read.
staggered_pion_singlet::staggered_pion_singlet(int time_extent,
                                               const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                                               Stag_shift_option shift_type)
    : staggered_hadron_corr(time_extent, 1, links, shift_type) {
  group_name = "SingletPseudoscalar";
  element_name = "Pi";
}

void staggered_pion_singlet::compute(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>&, int) {}

void staggered_pion_singlet::compute(ZAM::LatticeStaggeredPropagator G_a,
                                     ZAM::LatticeStaggeredPropagator G_b, int j_decay) {
  requireTimeDirection3(j_decay, "pion_sing_s");
  const int L3 = ZAM::Layout::lattSize()[3];
  // Sized from the lattice's own time extent, as the copy loop below is, not from the
  // constructor's time_extent.
  corr_table.resize(1, L3);
  row_names[0] = "gamma5_CROSS_one";

  ZAM::multi1d<int> delta(ZAM::Nd);
  delta = 1;
  const ZAM::LatticeStaggeredPropagator S = shift_deltaProp(delta, G_a);
  const std::vector<SignField> betas = {
      {SignField::BETA, 0}, {SignField::BETA, 1}, {SignField::BETA, 2}, {SignField::BETA, 3}};
  // The inner product conjugates its first argument, so S enters as S^+; swapping S and G_b would
  // conjugate the correlator.
  const ZAM::LatticeComplex c = signProduct(+1, betas) * localInnerProduct(S, G_b);
  const ZAM::multi1d<ZAM::Complex> s = timeSliceSums(c);
  for (int t = 0; t < L3; ++t) corr_table(0, t) = s[t];
}

}  // namespace Veltra
