// The wall-sink propagator (see wall_qprop_w.h).
#include "meas/hadron/wall_qprop_w.h"

#include "zam.h"

namespace Veltra {

// Takes all the slice sums in one sumMulti call, then clears W and lets each node write the sums
// to those origin sites it holds.
void wall_qprop(ZAM::LatticePropagator& W, const ZAM::LatticePropagator& S, const SftMom& phases) {
  const ZAM::multi1d<ZAM::Propagator> slice_sums = sumMulti(S, phases.timeSliceSet());
  const int j_decay = phases.decayDir();
  const bool has_time = j_decay >= 0 && j_decay < ZAM::Nd;

  W = ZAM::zero;
  const int me = ZAM::Layout::nodeNumber();
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    int x[4];
    ZAM::Layout::siteCoordsOf(me, i, x);
    bool origin = true;
    for (int mu = 0; mu < ZAM::Nd; ++mu)
      if (mu != j_decay && x[mu] != 0) origin = false;
    // Without a decay direction only the site with all coordinates 0 passes, and it gets sum 0.
    if (origin) W.elem(i) = slice_sums[has_time ? x[j_decay] : 0].elem();
  }
}

}  // namespace Veltra
