// Projection onto SU(3) by maximising Re tr(v w) one SU(2) subgroup at a
// time.
//
//  su3proj(u, w, index[, s])  one SU(2) step on the sites of s (all sites
//      without s): u = X u, X the element of subgroup `index` (embedded as
//      by sunFill) that maximises Re tr(X u w). Where the subgroup
//      coefficients of u w have norm at most 1e-10, X = 1 and u is kept.
//      Site-local. A bad index ends the job ("Trouble with SU2 subgroup
//      index").
//  sun_proj(w, v, BlkAccu, BlkMax[, s])  v holds on entry the start matrix
//      and on return, on s, an approximation to the SU(3) field that
//      maximises the sum of Re tr(v w): sweeps over the three subgroups
//      followed by a reunitarisation are repeated while the relative change
//      of that sum exceeds BlkAccu and fewer than BlkMax sweeps were made.
//      A relative change that is not a number never counts as converged.
//      To project M onto SU(3) pass w = adj(M). BlkAccu >= 1 or BlkMax <= 0
//      returns v unchanged. Reaching BlkMax is not reported. Collective (one
//      integer and one double global sum before the sweeps, one double sum
//      per sweep).
#ifndef VELTRA_SU3PROJ_H
#define VELTRA_SU3PROJ_H

#include "zam_subset.h"
#include "zam_types.h"

namespace Veltra {

void su3proj(ZAM::LatticeColorMatrix& u, const ZAM::LatticeColorMatrix& w, int index);
void su3proj(ZAM::LatticeColorMatrix& u, const ZAM::LatticeColorMatrix& w, int index,
             const ZAM::OrderedSubset& s);
void su3proj(ZAM::LatticeColorMatrix& u, const ZAM::LatticeColorMatrix& w, int index,
             const ZAM::UnorderedSubset& s);

void sun_proj(const ZAM::LatticeColorMatrix& w, ZAM::LatticeColorMatrix& v,
              const ZAM::Real& BlkAccu, int BlkMax);
void sun_proj(const ZAM::LatticeColorMatrix& w, ZAM::LatticeColorMatrix& v,
              const ZAM::Real& BlkAccu, int BlkMax, const ZAM::OrderedSubset& s);
void sun_proj(const ZAM::LatticeColorMatrix& w, ZAM::LatticeColorMatrix& v,
              const ZAM::Real& BlkAccu, int BlkMax, const ZAM::UnorderedSubset& s);

}  // namespace Veltra

#endif
