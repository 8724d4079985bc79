// The stout and SLIC fermion states: fat links stout-smeared n_smear times
// from the thin links the state was made from, with every level kept so
// that a force with respect to the fat links can be carried back.
//
// StoutFermState
//  create(fbc, params, u)  collective (creators only): levels 0..n_smear
//      (level 0 a copy of u, modified by fbc only when fbc.nontrivialP();
//      level k the smearing of level k-1, modified when nontrivialP), and
//      the fat links: a copy of level n_smear with fbc's modify applied.
//  getLinks()      the fat links; getThinLinks() level 0.
//  fatForceToThin(fat, thin)  collective: thin = fat (same length), then
//      fbc's modify and zero on it, then for k = n_smear-1 down to 0 one
//      chain step through the smearing of level k (stoutStep: the chain rule
//      and fbc's zero).
//  deriv(F)        fatForceToThin, then F[mu] = level0[mu] F[mu].
//  Both refuse a force of other than 4 entries ("StoutFermState::deriv:
//  Invalid size for force. Should be 4  but is N", likewise
//  fatForceToThin) and end the job.
// SLICFermState: a StoutFermState whose deriv is only F[mu] = level0[mu]
//  F[mu] (the SLIC operator converts its clover force itself with
//  fatForceToThin); a force of other than 4 entries ends the job likewise.
// CreateStoutFermState, CreateSLICFermState (fbc, params): operator()(u)
//  makes a new state of their kind with create(fbc, params, u).
// CreateStoutFermStateEnv::name "STOUT_FERM_STATE", CreateSLICFermStateEnv::
//  name "SLIC_FERM_STATE"; createFerm(xml, path) reads the fermion BC at
//  path (WilsonTypeFermBCEnv::reader), then StoutFermStateParams(xml, path).
#ifndef VELTRA_STOUT_FERMSTATE_H
#define VELTRA_STOUT_FERMSTATE_H

#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/fermstates/stout_fermstate_params.h"

namespace Veltra {

VELTRA_FERMSTATE_ENV(CreateStoutFermStateEnv)
VELTRA_FERMSTATE_ENV(CreateSLICFermStateEnv)

class StoutFermState : public WilsonTypeFermState {
 public:
  ~StoutFermState() override {}
  void create(const Handle<WilsonTypeFermBC>& fbc, const StoutFermStateParams& params,
              const LinkFields& u);

  const LinkFields& getLinks() const override { return fat_links; }
  void deriv(LinkFields& F) const override;
  const WilsonTypeFermBC& getBC() const override { return *fbc; }
  Handle<WilsonTypeFermBC> getFermBC() const override { return fbc; }

  void fatForceToThin(const LinkFields& fat_force, LinkFields& thin_force) const;
  const LinkFields& getThinLinks() const { return smeared_links[0]; }

 protected:
  Handle<WilsonTypeFermBC> fbc;
  ZAM::multi1d<LinkFields> smeared_links;
  LinkFields fat_links;
  StoutFermStateParams params;
};

class SLICFermState : public StoutFermState {
 public:
  void deriv(LinkFields& F) const override;
};

// The creator of a stout-kind state S.
template <class S>
class CreateStoutKindFermState : public BCFermStateCreator<ZAM::LatticeFermion> {
 public:
  CreateStoutKindFermState(const Handle<WilsonTypeFermBC>& fbc_, const StoutFermStateParams& p)
      : BCFermStateCreator<ZAM::LatticeFermion>(fbc_), params(p) {}
  S* operator()(const LinkFields& u) const override {
    S* state = new S();
    state->create(fbc, params, u);
    return state;
  }

 private:
  StoutFermStateParams params;
};

class CreateStoutFermState : public CreateStoutKindFermState<StoutFermState> {
 public:
  using CreateStoutKindFermState<StoutFermState>::CreateStoutKindFermState;
};

class CreateSLICFermState : public CreateStoutKindFermState<SLICFermState> {
 public:
  using CreateStoutKindFermState<SLICFermState>::CreateStoutKindFermState;
};

}  // namespace Veltra

#endif
