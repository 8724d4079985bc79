// The asqtad hopping term D on staggered fields, one checkerboard at a
// time: the fat-link one-hop and Naik three-hop terms of all four
// directions, forward minus backward. The phases and boundary signs are in
// the state's links; D carries no factor of its own and D^dag = -D.
//
// ZAMStaggeredDslash  a DslashLinearOperator on LatticeStaggeredFermion.
//  create(state)   holds the asqtad state (releasing one held before).
//  apply(chi, psi, isign, cb)  on the sites of rb[cb]:
//      chi(x) = sum_mu F_mu(x) psi(x+mu) + N_mu(x) psi(x+3mu)
//                      - F_mu^dag(x-mu) psi(x-mu) - N_mu^dag(x-3mu) psi(x-3mu)
//      for PLUS, its negative for MINUS; the forward terms of mu = 0..3
//      first, then the backward ones. Other sites of chi keep their values;
//      with even extents only the other checkerboard of psi is read. The
//      backward adjoint links come from the state's cache. Requires
//      create first; collective (shifts).
//  subset() all; getFermBC() the state's BC; the forces end the job with
//      "deriv: not implemented".
#ifndef VELTRA_ASQTAD_DSLASH_H
#define VELTRA_ASQTAD_DSLASH_H

#include "actions/ferm/fermstates/asqtad_state.h"
#include "actions/ferm/linop/linearop.h"
#include "core/handle.h"

namespace Veltra {

class ZAMStaggeredDslash
    : public DslashLinearOperator<ZAM::LatticeStaggeredFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeStaggeredFermion T;

  ZAMStaggeredDslash() {}
  explicit ZAMStaggeredDslash(const Handle<AsqtadConnectStateBase>& state) { create(state); }
  ~ZAMStaggeredDslash() override {}

  void create(const Handle<AsqtadConnectStateBase>& state) { state_ = state; }

  using DslashLinearOperator<T, LinkFields, LinkFields>::operator();
  void apply(T& chi, const T& psi, PlusMinus isign, int cb) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
  const StaggeredFermBC& getFermBC() const override { return state_->getBC(); }

 private:
  Handle<AsqtadConnectStateBase> state_;
};

}  // namespace Veltra

#endif
