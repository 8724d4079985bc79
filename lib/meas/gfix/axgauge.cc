// The axial-gauge representation (see axgauge.h).
#include "meas/gfix/axgauge.h"

#include "zam.h"

namespace Veltra {

using ZAM::BACKWARD;
using ZAM::FORWARD;
using ZAM::LatticeColorMatrix;

void axGauge(ZAM::multi1d<LatticeColorMatrix>& u, int tau) {
  const ZAM::LatticeInteger coord = ZAM::Layout::latticeCoordinate(tau);
  const int extent = ZAM::Layout::lattSize()[tau];

  // Slice by slice upwards: the links of slice t become the product of
  // their line from 0 to t, and v there the product from 0 to t - 1.
  LatticeColorMatrix v = 1.0;
  ZAM::LatticeBoolean on_slice;
  for (int t = 1; t < extent; ++t) {
    on_slice = (coord == t);
    LatticeColorMatrix below = ZAM::shift(u[tau], BACKWARD, tau);
    copymask(v, on_slice, below);
    LatticeColorMatrix grown = below * u[tau];
    copymask(u[tau], on_slice, grown);
  }

  for (int j = 0; j < ZAM::Nd; ++j) {
    if (j == tau) continue;
    LatticeColorMatrix right = u[j] * ZAM::shift(adj(v), FORWARD, j);
    u[j] = v * right;
  }

  // Downwards: every link of the line takes the full product of the last
  // slice.
  for (int t = extent - 2; t >= 0; --t) {
    on_slice = (coord == t);
    LatticeColorMatrix above = ZAM::shift(u[tau], FORWARD, tau);
    copymask(u[tau], on_slice, above);
  }
}

}  // namespace Veltra
