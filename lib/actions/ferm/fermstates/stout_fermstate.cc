// The stout and SLIC fermion states (see stout_fermstate.h).
#include "actions/ferm/fermstates/stout_fermstate.h"

#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "zam.h"

namespace Veltra {

namespace {

// The BC first, then the smearing parameters, as one creator of kind C.
template <class C>
CreateWilsonTypeFermState* createStoutKind(ZAM::XMLReader& xml, const std::string& path) {
  // A statement of its own fixes the reading order; as two constructor arguments, the boundary
  // condition and the parameters could be read in either order.
  const Handle<WilsonTypeFermBC> fbc = WilsonTypeFermBCEnv::reader(xml, path);
  return new C(fbc, StoutFermStateParams(xml, path));
}

}  // namespace

namespace CreateStoutFermStateEnv {
CreateWilsonTypeFermState* createFerm(ZAM::XMLReader& xml, const std::string& path) {
  return createStoutKind<CreateStoutFermState>(xml, path);
}
VELTRA_KIND_REGISTRATION(TheCreateFermStateFactory, "STOUT_FERM_STATE", createFerm)
}  // namespace CreateStoutFermStateEnv

namespace CreateSLICFermStateEnv {
CreateWilsonTypeFermState* createFerm(ZAM::XMLReader& xml, const std::string& path) {
  return createStoutKind<CreateSLICFermState>(xml, path);
}
VELTRA_KIND_REGISTRATION(TheCreateFermStateFactory, "SLIC_FERM_STATE", createFerm)
}  // namespace CreateSLICFermStateEnv

// Must run before the state is used: until then there are no levels and no boundary condition to
// hand out.
void StoutFermState::create(const Handle<WilsonTypeFermBC>& fbc_, const StoutFermStateParams& p,
                            const LinkFields& u) {
  fbc = fbc_;
  params = p;
  smeared_links = stoutLevels(u, params, *fbc, fbc->nontrivialP());
  // The array has n_smear + 1 levels, so with n_smear = 2 this is index 2, the last. Taking a copy
  // keeps the modify below out of the stored level.
  fat_links = smeared_links[params.n_smear];
  fbc->modify(fat_links);
}

void StoutFermState::fatForceToThin(const LinkFields& fat_force, LinkFields& thin_force) const {
  checkForce("StoutFermState::fatForceToThin", fat_force);
  thin_force = fat_force;
  fbc->modify(thin_force);
  fbc->zero(thin_force);
  // Walks back from the fat end: n_smear = 3 runs k = 2, 1, 0, and n_smear = 0 runs no step.
  for (int k = params.n_smear - 1; k >= 0; --k)
    stoutStep(thin_force, params, smeared_links[k], *fbc);
}

void StoutFermState::deriv(LinkFields& F) const {
  checkForce("StoutFermState::deriv", F);
  LinkFields thin;
  fatForceToThin(F, thin);
  F = thin;
  timesLevelZero(F, smeared_links);
}

// No chain steps here: F must already be a force on the thin links, and only the level-0 factor is
// still to be multiplied in.
void SLICFermState::deriv(LinkFields& F) const {
  checkForce("SLICFermState::deriv", F);
  timesLevelZero(F, smeared_links);
}

}  // namespace Veltra
