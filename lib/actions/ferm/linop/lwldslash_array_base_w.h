// The Wilson hopping term on arrays of N5 fifth-dimension slices, as the
// even-odd five-dimensional operators see it: D (lwldslash_base_w.h) on
// every slice, from one checkerboard to the other, with its gauge force.
// The links carry the boundary condition; no step follows the kernel.
//
// WilsonDslashBaseArray (kinds supply size, the two apply, getFermBC and
// getAnisoParam)
//  subset()   all. nFlops() 1320 size(), a count per lattice site.
//  apply(chi, psi, isign, cb) on arrays: D psi[s] (D^dag for MINUS) on rb[cb]
//      of every chi[s] (the DslashLinearOperatorArray contract).
//  apply(chi, psi, isign, cb) on one field: the same for one slice.
//  deriv(dU, chi, psi, isign, cb) on one field: WilsonDslashBase's force of
//      sink checkerboard cb (wilsonHoppingForce with getAnisoParam() and
//      getFermBC()).
//  deriv(dU, chi, psi, isign, cb) on arrays: Nd fields, the sum over the
//      slices of the one-field forces of (chi[s], psi[s]).
//  deriv(dU, chi, psi, isign) on arrays: the sum over the slices of the
//      one-field forces of both checkerboards.
#ifndef VELTRA_LWLDSLASH_ARRAY_BASE_W_H
#define VELTRA_LWLDSLASH_ARRAY_BASE_W_H

#include "actions/ferm/linop/linearop_array.h"
#include "actions/ferm/linop/lwldslash_base_w.h"

namespace Veltra {

class WilsonDslashBaseArray
    : public DslashLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> A;
  ~WilsonDslashBaseArray() override {}

  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
  unsigned long nFlops() const override { return 1320UL * static_cast<unsigned long>(size()); }

  using DslashLinearOperatorArray<T, LinkFields, LinkFields>::apply;
  virtual void apply(T& chi, const T& psi, PlusMinus isign, int cb) const = 0;

  using DslashLinearOperatorArray<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& dU, const A& chi, const A& psi, PlusMinus isign) const override;
  void deriv(LinkFields& dU, const A& chi, const A& psi, PlusMinus isign,
             int cb) const override;
  virtual void deriv(LinkFields& dU, const T& chi, const T& psi, PlusMinus isign, int cb) const;

  virtual const AnisoParam_t& getAnisoParam() const = 0;
};

}  // namespace Veltra

#endif
