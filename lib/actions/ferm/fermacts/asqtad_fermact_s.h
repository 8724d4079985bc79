// The asqtad staggered action: an even-odd staggered action on
// LatticeStaggeredFermion, made directly (no factory key, no reader) from
// a fermion-state creator and its quark parameters.
//
// AsqtadFermActParams  Mass (the bare quark mass) and u0 (the tadpole
//     factor).
// AsqtadFermAct(cfs, params)  holds the creator (and through it the BC).
//     Mass <= 0 (the solve divides by 2 Mass) and u0 <= 0 (the link
//     coefficients divide by powers of u0) end the job through ZAM::fatal
//     with "AsqtadFermAct: Mass = M must be positive" (or u0), as does a
//     value that is not a number.
// requireValidAsqtadParams(params)  that refusal alone (collective), for
//     the readers of these parameters to refuse them where they are read.
//  createState(u)  a new AsqtadConnectState: a copy of u with the creator's
//     BC applied, each u[mu] multiplied by StagPhases::alpha(mu), the fat
//     and Naik links of those (asqtad_links_s.h) with u0, and the creator's
//     BC. Collective.
//  getCreateState()  the creator; getQuarkMass()  Mass.
//  linOp(state) / lMdagM(state)  a new AsqtadLinOp / AsqtadMdagM on the
//     state; a state that is not an asqtad state ends the job (the
//     Handle's failed cast).
//  qprop  the even-odd solver (stagtype_fermact_s.h).
#ifndef VELTRA_ASQTAD_FERMACT_S_H
#define VELTRA_ASQTAD_FERMACT_S_H

#include "actions/ferm/fermacts/stagtype_fermact_s.h"
#include "actions/ferm/linop/asqtad_linop_s.h"

namespace Veltra {

struct AsqtadFermActParams {
  double Mass = 0;
  double u0 = 1;
};

void requireValidAsqtadParams(const AsqtadFermActParams& params);

class AsqtadFermAct : public EvenOddStaggeredTypeFermAct {
 public:
  typedef CreateFermState<T, LinkFields, LinkFields> Creator;

  AsqtadFermAct(const Handle<Creator>& cfs, const AsqtadFermActParams& params);
  ~AsqtadFermAct() override {}

  using FermionAction<T, LinkFields, LinkFields>::createState;
  FermState<T, LinkFields, LinkFields>* createState(const LinkFields& u) const override;
  const Creator& getCreateState() const override { return *cfs_; }

  AsqtadLinOp* linOp(StateHandle state) const override;
  AsqtadMdagM* lMdagM(StateHandle state) const override;
  double getQuarkMass() const override { return params_.Mass; }

 private:
  Handle<Creator> cfs_;
  AsqtadFermActParams params_;
};

}  // namespace Veltra

#endif
