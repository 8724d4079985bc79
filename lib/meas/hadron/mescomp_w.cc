// Open-spin quark-antiquark blocks (see mescomp_w.h).
#include "meas/hadron/mescomp_w.h"

#include <vector>

#include "meas/hadron/hadron_sites.h"
#include "meas/hadron/spin_block_arrays.h"
#include "zam_layout.h"

namespace Veltra {

using hadron_detail::Cplx;
using hadron_detail::SiteProp;

// Contracts two propagators over colour with all four spins left open, giving 256 values per site
// that are summed over each time slice. The sums are reduced across nodes once, in finish, before
// any is read into the result array; convertMescomp then flattens that array.
void mescomp(ZAM::multiNd<ZAM::Complex>& mesprop, const ZAM::LatticePropagator& q1,
             const ZAM::LatticePropagator& q2, const SftMom& phases, int t0) {
  const int nblocks = 256;
  const double g5[4] = {1, 1, -1, -1};
  const SftMom slices = spin_block_detail::sliceSumsOf(phases);
  hadron_detail::SliceMomentumSums sums(slices, nblocks);
  std::vector<Cplx> values(nblocks);
  SiteProp p1, p2;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    load(p1, q1, i);
    load(p2, q2, i);
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b)
        for (int c = 0; c < 4; ++c)
          for (int d = 0; d < 4; ++d) {
            Cplx s;
            for (int x = 0; x < 3; ++x)
              for (int y = 0; y < 3; ++y) s = s + conjMul(p1.e[d][b][x][y], p2.e[a][c][x][y]);
            // Spin d varies fastest: (a, b, c, d) = (1, 2, 3, 0) lands at 108, with sign g5[2] *
            // g5[0] = -1.
            values[((a * 4 + b) * 4 + c) * 4 + d] = (g5[b] * g5[d]) * s;
          }
    sums.add(i, values.data());
  }
  sums.finish();

  const int Nt = slices.numTimeSlices();
  // Index 0 reads the source slice and later ones wrap: Nt = 8, t0 = 6, t = 3 reads slice 1.
  spin_block_detail::fillBlockArray(mesprop, 4, Nt,
                                    [&](int c, int t) { return sums.at(c, 0, (t + t0) % Nt); });
}

void convertMescomp(ZAM::multi1d<ZAM::Complex>& flat, const ZAM::multiNd<ZAM::Complex>& mesprop,
                    int /*j_decay*/) {
  spin_block_detail::flattenBlockArray(flat, mesprop, 5);
}

}  // namespace Veltra
