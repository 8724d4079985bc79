// The Schroedinger-functional gauge boundary-condition base, its parameters
// and the phase boundary field (see schroedinger_gaugebc.h).
#include "actions/gauge/gaugebcs/schroedinger_gaugebc.h"

#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::LatticeBoolean;
using ZAM::LatticeColorMatrix;
using ZAM::LatticeInteger;
using ZAM::LatticeReal;
using ZAM::multi1d;

// The layout is a function-local static, built on the first call and then shared, so every caller
// gets a reference to the same object.
const RecordLayout<SchrGaugeBCParams>& SchrGaugeBCParams::layout() {
  using P = SchrGaugeBCParams;
  static const RecordLayout<P> l = schrBoundaryLayout<P>("SchrGaugeBCParams");
  return l;
}

// With N = 8 and loop_extent 2, mask[j] holds on t = 0, 6, 7 and the other directions on t = 0, 1,
// 6, 7.
void schrLinkMasks(int j, int loop_extent, multi1d<LatticeBoolean>& mask) {
  const int N = ZAM::Layout::lattSize()[j];
  const LatticeInteger t = ZAM::Layout::latticeCoordinate(j);
  mask.resize(ZAM::Nd);

  LatticeBoolean b;
  switch (loop_extent) {
    case 1:
      b = false;
      break;
    case 2:
      b = (t == 0) | (t == N - 2);
      break;
    default:
      ZAM::fatal("SchrSFGaugeBC: unsupported igluetmp = ", loop_extent);
  }
  // Needed for both extents: the direction-j link at N - 1 wraps round to slice 0. mask[j] must be
  // stored before b gains more slices below.
  b |= (t == N - 1);
  mask[j] = b;

  if (loop_extent == 2) b |= (t == 1);
  b |= (t == 0);
  for (int k = 0; k < ZAM::Nd; ++k)
    if (k != j) mask[k] = b;
}

void copyMasked(LinkFields& u, const multi1d<LatticeBoolean>& mask, const LinkFields& src) {
  for (int mu = 0; mu < u.size() && mu < mask.size(); ++mu) ZAM::copymask(u[mu], mask[mu], src[mu]);
}

void zeroMasked(LinkFields& u, const multi1d<LatticeBoolean>& mask) {
  LatticeColorMatrix z;
  z = ZAM::zero;
  for (int mu = 0; mu < u.size() && mu < mask.size(); ++mu) ZAM::copymask(u[mu], mask[mu], z);
}

void SchrGaugeBC::modify(LinkFields& u) const { copyMasked(u, lSFmask(), SFBndFld()); }

void SchrGaugeBC::zero(LinkFields& u) const { zeroMasked(u, lSFmask()); }

void SchrSFGaugeBC::initBnd(LinkFields& SFBndFld, multi1d<LatticeBoolean>& SFMask) const {
  const int j = getDir();
  const int E = getMaxExtent();
  const multi1d<int>& L = ZAM::Layout::lattSize();
  SFBndFld.resize(ZAM::Nd);
  // Comes first because an unsupported extent must end the job here; the choice of T below would
  // treat any value but 1 as 2.
  schrLinkMasks(j, E, SFMask);

  SFBndFld[j] = ZAM::Real(1);
  const int T = (E == 1) ? L[j] - 1 : L[j] - 2;
  const LatticeInteger t = ZAM::Layout::latticeCoordinate(j);
  const multi1d<ZAM::Real> lower = getPhases().lower;
  const multi1d<ZAM::Real> upper = getPhases().upper;

  for (int k = 0; k < ZAM::Nd; ++k) {
    if (k == j) continue;
    const double B = 1.0 / double(T * L[k]);
    // Only diagonal entries are poked below, so the off-diagonal ones must be cleared first.
    SFBndFld[k] = ZAM::zero;
    for (int c = 0; c < ZAM::Nc; ++c) {
      const ZAM::Real P0 = lower[c] * B;
      const ZAM::Real P1 = upper[c] * B;
      LatticeReal phi = P1 * t;
      // With T = 7 and L_k = 8, phi runs from lower[c] / 8 at t = 0 to upper[c] / 8 at t = 7. For
      // extent 2 the last slice has T - t = -1, so its fixed links carry the line continued one
      // step past upper.
      phi += (T - t) * P0;
      ZAM::pokeColor(SFBndFld[k], ZAM::cmplx(ZAM::cos(phi), ZAM::sin(phi)), c, c);
    }
  }
}

}  // namespace Veltra
