// Displacement of quark fields (see displacement.h).
#include "meas/smear/displacement.h"

#include "zam.h"

namespace Veltra {

namespace {

// Moves chi in place, one link per pass; a length of 0 enters the else branch and makes no pass.
template <class F>
void displace(const GaugeLinks& u, F& chi, int length, int dir) {
  if (length > 0) {
    for (int n = 0; n < length; ++n) {
      // The shift comes first because the link at the receiving site multiplies: with length 2 the
      // passes give u(n) chi(n+1), then u(n) u(n+1) chi(n+2).
      const F t = ZAM::shift(chi, ZAM::FORWARD, dir);
      chi = u[dir] * t;
    }
  } else {
    for (int n = 0; n < -length; ++n) {
      // Here the link belongs to the site the field leaves, so its adjoint is applied before the
      // shift.
      const F t = adj(u[dir]) * chi;
      chi = ZAM::shift(t, ZAM::BACKWARD, dir);
    }
  }
}

}  // namespace

void displacement(const GaugeLinks& u, ZAM::LatticeStaggeredFermion& chi, int length, int dir) {
  displace(u, chi, length, dir);
}
void displacement(const GaugeLinks& u, ZAM::LatticeFermion& chi, int length, int dir) {
  displace(u, chi, length, dir);
}
void displacement(const GaugeLinks& u, ZAM::LatticeColorVector& chi, int length, int dir) {
  displace(u, chi, length, dir);
}
void displacement(const GaugeLinks& u, ZAM::LatticePropagator& chi, int length, int dir) {
  displace(u, chi, length, dir);
}
void displacement(const GaugeLinks& u, ZAM::LatticeStaggeredPropagator& chi, int length, int dir) {
  displace(u, chi, length, dir);
}

}  // namespace Veltra
