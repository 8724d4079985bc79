// The local relaxation step of the gauge fixing (see grelax.h).
#include "meas/gfix/grelax.h"

#include "core/veltra_constants.h"
#include "util/gauge/mesplq.h"
#include "util/gauge/su2_subgroups.h"
#include "zam.h"

namespace Veltra {

using ZAM::BACKWARD;
using ZAM::FORWARD;
using ZAM::LatticeColorMatrix;
using ZAM::LatticeReal;
using ZAM::Nd;

void grelax(LatticeColorMatrix& g, const ZAM::multi1d<LatticeColorMatrix>& u, int j_decay, int sub,
            int board, bool OrDo, const ZAM::Real& OrPara) {
  const ZAM::OrderedSubset& s = ZAM::rb[board];
  const int t_dir = tDir();

  // The transformed links leaving every site, and on the board those
  // arriving from the backward neighbours.
  ZAM::multi1d<LatticeColorMatrix> ug(Nd), ug_dn(Nd);
  for (int mu = 0; mu < Nd; ++mu) {
    LatticeColorMatrix gu = g * u[mu];
    ug[mu] = gu * ZAM::shift(adj(g), FORWARD, mu);
    ug_dn[mu][s] = ZAM::shift(ug[mu], BACKWARD, mu);
  }

  LatticeColorMatrix v = 0.0;
  if (t_dir != j_decay) v[s] = ug[t_dir] + adj(ug_dn[t_dir]);
  for (int mu = 0; mu < Nd; ++mu)
    if (mu != j_decay && mu != t_dir) v[s] += ug[mu] + adj(ug_dn[mu]);

  ZAM::multi1d<LatticeReal> r(4);
  su2Extract(r, v, sub, s);

  LatticeReal r_l;
  r_l[s] = sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
  ZAM::LatticeBoolean lbtmp;
  lbtmp[s] = r_l > fuzz;
  LatticeReal lftmp;
  lftmp[s] = 1.0 / where(lbtmp, r_l, 1.0);

  // The normalised conjugate of the subgroup element of v.
  ZAM::multi1d<LatticeReal> a(4);
  a[0][s] = where(lbtmp, r[0] * lftmp, 1.0);
  for (int k = 1; k < 4; ++k) a[k][s] = where(lbtmp, -(r[k] * lftmp), 0.0);

  if (OrDo) {
    // The same rotation axis, OrPara times the angle.
    LatticeReal theta, sold;
    theta[s] = acos(a[0]);
    sold[s] = sin(theta);
    theta[s] = theta * OrPara;
    lftmp[s] = where(sold > fuzz, sin(theta) / sold, 0.0);
    a[0][s] = cos(theta);
    for (int k = 1; k < 4; ++k) a[k][s] = a[k] * lftmp;
  }

  sunFill(v, a, sub, s);
  LatticeColorMatrix vg;
  vg[s] = v * g;
  g[s] = vg;
}

}  // namespace Veltra
