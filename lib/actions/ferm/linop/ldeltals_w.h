// The Delta-L operator of a four-dimensional chiral operator D: writing D at
// zero quark mass as (1 + gamma5 eps)/2, so that eps = gamma5 (2 D - 1),
//
//   Delta_L = (1 - eps^2) / 4,
//
// which vanishes when eps squares to one; a measure of the breaking of
// chiral symmetry.
//
// lDeltaLs(D)  keeps the Handle to D (shared with the creator).
//  operator()(chi, psi, isign)  chi = Delta_L psi on all sites, applying D
//      twice with PLUS; isign is ignored (Delta_L is hermitian).
//  subset()  all. nFlops() 0.
#ifndef VELTRA_LDELTALS_W_H
#define VELTRA_LDELTALS_W_H

#include "actions/ferm/linop/linearop.h"
#include "core/handle.h"

namespace Veltra {

class lDeltaLs : public LinearOperator<ZAM::LatticeFermion> {
 public:
  explicit lDeltaLs(Handle<const LinearOperator<ZAM::LatticeFermion>> D_) : D(D_) {}
  ~lDeltaLs() override {}

  using LinearOperator<ZAM::LatticeFermion>::operator();
  void operator()(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
                  PlusMinus isign) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const LinearOperator<ZAM::LatticeFermion>> D;
};

}  // namespace Veltra

#endif
