// Open-spin three-quark blocks (see barcomp_w.h).
#include "meas/hadron/barcomp_w.h"

#include <vector>

#include "meas/hadron/hadron_sites.h"
#include "meas/hadron/spin_block_arrays.h"
#include "zam_layout.h"

namespace Veltra {

using hadron_detail::Cplx;
using hadron_detail::SiteProp;

namespace {

// C_aa' = eps_abc eps_a'b'c' Y_bb' Z_cc', so that K(X, Y, Z) = X_aa' C_aa'.
void cofactor(Cplx C[3][3], const Cplx (&Y)[3][3], const Cplx (&Z)[3][3]) {
  for (int a = 0; a < 3; ++a) {
    // Taking b and c cyclically after a makes eps_abc = +1, and swapping them gives -1, so no
    // epsilon table is needed; a = 1 gives b = 2, c = 0.
    const int b = (a + 1) % 3, c = (a + 2) % 3;
    for (int ap = 0; ap < 3; ++ap) {
      const int bp = (ap + 1) % 3, cp = (ap + 2) % 3;
      // The four terms are the two orders of (b, c) times the two of (bp, cp). For unit Y and Z
      // each diagonal entry is 1 + 1 = 2, so a unit X gives K = 6.
      C[a][ap] =
          (Y[b][bp] * Z[c][cp] - Y[b][cp] * Z[c][bp]) - (Y[c][bp] * Z[b][cp] - Y[c][cp] * Z[b][bp]);
    }
  }
}

}  // namespace

void barcomp(ZAM::multiNd<ZAM::Complex>& barprop, const ZAM::LatticePropagator& q1,
             const ZAM::LatticePropagator& q2, const ZAM::LatticePropagator& q3,
             const SftMom& phases, int t0, int bc_spec) {
  const int nblocks = 4096;
  const SftMom slices = spin_block_detail::sliceSumsOf(phases);
  hadron_detail::SliceMomentumSums sums(slices, nblocks);
  std::vector<Cplx> values(nblocks);
  SiteProp p1, p2, p3;
  Cplx C[3][3];
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    load(p1, q1, i);
    load(p2, q2, i);
    load(p3, q3, i);
    // Block (i0, ..., i5): K(q1[i5, i2], q2[i4, i1], q3[i3, i0]).
    for (int i0 = 0; i0 < 4; ++i0)
      for (int i3 = 0; i3 < 4; ++i3)
        for (int i1 = 0; i1 < 4; ++i1)
          for (int i4 = 0; i4 < 4; ++i4) {
            // C does not depend on i2 or i5, so it is built 256 times per site and each one serves
            // 16 spin choices.
            cofactor(C, p2.e[i4][i1], p3.e[i3][i0]);
            for (int i2 = 0; i2 < 4; ++i2)
              for (int i5 = 0; i5 < 4; ++i5) {
                Cplx k;
                for (int a = 0; a < 3; ++a)
                  for (int ap = 0; ap < 3; ++ap) k = k + p1.e[i5][i2][a][ap] * C[a][ap];
                // The loops do not run in storage order, so the position is computed as a base-4
                // number with i0 as leading digit: (0, 0, 0, 1, 0, 2) lands at 16 + 2 = 18.
                values[((((i0 * 4 + i1) * 4 + i2) * 4 + i3) * 4 + i4) * 4 + i5] = k;
              }
          }
    sums.add(i, values.data());
  }
  // Has to follow the last add and precede the reads through sums.at below.
  sums.finish();

  // The slices before the source wrapped past the lattice end.
  spin_block_detail::fillBlockArray(barprop, 6, slices.numTimeSlices(), [&](int c, int t) {
    return (bc_spec < 0 && t < t0 ? -1.0 : 1.0) * sums.at(c, 0, t);
  });
}

void convertBarcomp(ZAM::multi1d<ZAM::Complex>& flat, const ZAM::multiNd<ZAM::Complex>& barprop,
                    int /*j_decay*/) {
  // The rank 7 is the six spin indices plus time.
  spin_block_detail::flattenBlockArray(flat, barprop, 7);
}

}  // namespace Veltra
