// Gaussian smearing (see gaus_smear.h).
#include "meas/smear/gaus_smear.h"

#include "actions/boson/operator/klein_gord.h"
#include "zam.h"

namespace Veltra {

namespace {

// Smears chi in place by ItrGaus applications of klein_gord, each fed with the field scaled by a.
// The mass argument m is the reciprocal of that scale, so m * t equals the incoming chi up to
// rounding.
template <class F>
void gaussian(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, F& chi, const ZAM::Real& width,
              int ItrGaus, int j_decay) {
  const double w = width.elem().elem().elem().elem();
  // Either case leaves chi unchanged and keeps zero out of the denominators below: a count of 0
  // would reach the one in a, a width of 0 the one in m.
  if (ItrGaus <= 0 || w == 0.0) return;
  // Width 2 with 10 iterations gives a = -4 / 40 = -0.1 and m = -10.
  const ZAM::Real a = -(width * width) / ZAM::Real(4.0 * ItrGaus);
  const ZAM::Real m = ZAM::Real(1.0) / a;
  F t;
  for (int n = 0; n < ItrGaus; ++n) {
    t = a * chi;
    klein_gord(u, t, chi, m, j_decay);
  }
}

}  // namespace

void gausSmear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::LatticePropagator& chi,
               const ZAM::Real& width, int ItrGaus, int j_decay) {
  gaussian(u, chi, width, ItrGaus, j_decay);
}
void gausSmear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::LatticeFermion& chi,
               const ZAM::Real& width, int ItrGaus, int j_decay) {
  gaussian(u, chi, width, ItrGaus, j_decay);
}
void gausSmear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::LatticeColorVector& chi,
               const ZAM::Real& width, int ItrGaus, int j_decay) {
  gaussian(u, chi, width, ItrGaus, j_decay);
}

}  // namespace Veltra
