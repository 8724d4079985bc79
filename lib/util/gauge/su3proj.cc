// SU(2)-subgroup steps and the iterated SU(3) projection (see su3proj.h).
#include "util/gauge/su3proj.h"

#include <cmath>

#include "core/veltra_constants.h"
#include "util/gauge/reunit.h"
#include "util/gauge/su2_subgroups.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"
#include "zam_reduction.h"

namespace Veltra {

namespace {

template <class S>
void su3projImpl(ZAM::LatticeColorMatrix& u, const ZAM::LatticeColorMatrix& w, int index,
                 const S& s) {
  ZAM::LatticeColorMatrix v;
  // v, like the other temporaries here, is assigned on s alone, so nothing may read it elsewhere.
  v[s] = u * w;

  ZAM::multi1d<ZAM::LatticeReal> r(4);
  su2Extract(r, v, index, s);

  ZAM::LatticeReal rho;
  rho[s] = sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);

  // The unit four-vector that maximises Re tr(X u w) in the subgroup.
  ZAM::multi1d<ZAM::LatticeReal> a(4);
  // For the block X of a, the part of Re tr(X v) that depends on a is a0 r0 - a1 r1 - a2 r2 - a3
  // r3, hence the minus signs. r = (3, 0, 4, 0) gives rho = 5 and a = (0.6, 0, -0.8, 0), raising
  // that part from 3 to 5. Where rho is not above fuzz, X is the unit matrix and the link stays
  // unchanged.
  a[0][s] = where(rho > fuzz, r[0] / rho, 1.0);
  a[1][s] = where(rho > fuzz, -r[1] / rho, 0.0);
  a[2][s] = where(rho > fuzz, -r[2] / rho, 0.0);
  a[3][s] = where(rho > fuzz, -r[3] / rho, 0.0);

  ZAM::LatticeColorMatrix x;
  sunFill(x, a, index, s);
  u[s] = x * u;
}

template <class S>
void sunProjImpl(const ZAM::LatticeColorMatrix& w, ZAM::LatticeColorMatrix& v,
                 const ZAM::Real& BlkAccu, int BlkMax, const S& s) {
  const ZAM::LatticeInteger ones = 1;
  const int nsites = sum(ones, s).elem().elem().elem().elem();
  // Scales the summed trace so that v * w = 1 on every site of s gives 1.
  const double norm = 1.0 / (double(ZAM::Nc) * double(nsites));

  double old_tr = norm * toDouble(sum(real(trace(v * w)), s));
  // Starts above any accuracy below 1, so at least one sweep runs when BlkMax is positive; with
  // BlkMax of 0 or less v is left as it came.
  double conver = 1.0;
  const double accu = toDouble(BlkAccu);
  int iter = 0;
  // Not "conver > accu": a measure that is not a number (a NaN in v or w,
  // a vanishing trace) is no convergence; the sweeps go on to BlkMax.
  while (!(conver <= accu) && iter < BlkMax) {
    ++iter;
    // Visits the three subgroups in turn, each step working on the v left by the previous one.
    for (int su2_index = 0; su2_index < ZAM::Nc * (ZAM::Nc - 1) / 2; ++su2_index)
      su3projImpl(v, w, su2_index, s);
    // Removes the rounding drift of the three products before the trace is measured, so new_tr
    // belongs to the matrix that is kept.
    reunit(v, s);
    const double new_tr = norm * toDouble(sum(real(trace(v * w)), s));
    // Relative change per sweep: from 0.900 to 0.909 is 0.01.
    conver = std::fabs((new_tr - old_tr) / old_tr);
    old_tr = new_tr;
  }
}

}  // namespace

void su3proj(ZAM::LatticeColorMatrix& u, const ZAM::LatticeColorMatrix& w, int index) {
  su3projImpl(u, w, index, ZAM::all);
}
void su3proj(ZAM::LatticeColorMatrix& u, const ZAM::LatticeColorMatrix& w, int index,
             const ZAM::OrderedSubset& s) {
  su3projImpl(u, w, index, s);
}
void su3proj(ZAM::LatticeColorMatrix& u, const ZAM::LatticeColorMatrix& w, int index,
             const ZAM::UnorderedSubset& s) {
  su3projImpl(u, w, index, s);
}

void sun_proj(const ZAM::LatticeColorMatrix& w, ZAM::LatticeColorMatrix& v,
              const ZAM::Real& BlkAccu, int BlkMax) {
  sunProjImpl(w, v, BlkAccu, BlkMax, ZAM::all);
}
void sun_proj(const ZAM::LatticeColorMatrix& w, ZAM::LatticeColorMatrix& v,
              const ZAM::Real& BlkAccu, int BlkMax, const ZAM::OrderedSubset& s) {
  sunProjImpl(w, v, BlkAccu, BlkMax, s);
}
void sun_proj(const ZAM::LatticeColorMatrix& w, ZAM::LatticeColorMatrix& v,
              const ZAM::Real& BlkAccu, int BlkMax, const ZAM::UnorderedSubset& s) {
  sunProjImpl(w, v, BlkAccu, BlkMax, s);
}

}  // namespace Veltra
