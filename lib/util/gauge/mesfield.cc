// The clover-leaf field strength (see mesfield.h).
//
// Per plane the leaves are accumulated in the order
//   L1 = U_mu(x) U_nu(x+mu) U_mu(x+nu)^dag U_nu(x)^dag         (+mu, +nu),
//   L3 = U_mu(x-mu)^dag U_nu(x-mu-nu)^dag U_mu(x-mu-nu) U_nu(x-nu),
//   L4 = U_nu(x-nu)^dag U_mu(x-nu) U_nu(x+mu-nu) U_mu(x)^dag,
//   L2 = U_nu(x) U_mu(x-mu+nu)^dag U_nu(x-mu)^dag U_mu(x-mu),
// each back-shifted leaf formed at a neighbouring base point from the
// two-link products already at hand: two forward and four backward shifts
// a plane, five temporaries shared by all planes.
#include "util/gauge/mesfield.h"

#include "zam.h"
#include "zam_map.h"

namespace Veltra {

using ZAM::BACKWARD;
using ZAM::FORWARD;
using ZAM::LatticeColorMatrix;

void mesField(ZAM::multi1d<LatticeColorMatrix>& f, const ZAM::multi1d<LatticeColorMatrix>& u) {
  f.resize(ZAM::Nd * (ZAM::Nd - 1) / 2);
  LatticeColorMatrix t1, t2, t3, t4, t5;
  int p = 0;
  for (int mu = 0; mu < ZAM::Nd - 1; ++mu)
    for (int nu = mu + 1; nu < ZAM::Nd; ++nu, ++p) {
      LatticeColorMatrix& F = f[p];
      t4 = ZAM::shift(u[nu], FORWARD, mu);  // U_nu(x+mu)
      t5 = ZAM::shift(u[mu], FORWARD, nu);  // U_mu(x+nu)
      t1 = u[nu] * t5;                 // U_nu(x) U_mu(x+nu)
      t2 = u[mu] * t4;                 // U_mu(x) U_nu(x+mu)
      F = t2 * adj(t1);                // L1
      // The plaquette read from the corner x+mu+nu, moved back to x: L3.
      t3 = adj(t1) * t2;
      t2 = ZAM::shift(t3, BACKWARD, nu);
      F += ZAM::shift(t2, BACKWARD, mu);
      t2 = t5 * adj(t4);     // U_mu(x+nu) U_nu(x+mu)^dag
      t1 = adj(u[nu]) * u[mu];  // U_nu(x)^dag U_mu(x)
      F += ZAM::shift(t1 * adj(t2), BACKWARD, nu);  // L4
      F += ZAM::shift(adj(t2) * t1, BACKWARD, mu);  // L2
      t1 = adj(F);
      F -= t1;
      F *= ZAM::Real(0.125);
    }
}

}  // namespace Veltra
