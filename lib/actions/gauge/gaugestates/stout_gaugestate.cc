// The stout gauge state (see stout_gaugestate.h).
#include "actions/gauge/gaugestates/stout_gaugestate.h"

#include <ostream>

#include "actions/gauge/gaugebcs/gaugebc_aggregate.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "zam.h"

namespace Veltra {

namespace CreateStoutGaugeStateEnv {

CreateGaugeStateLinks* createCreator(ZAM::XMLReader& xml, const std::string& path) {
  const Handle<GaugeBCLinks> gbc = GaugeTypeGaugeBCEnv::reader(xml, path);
  return new CreateStoutGaugeState(gbc, StoutFermStateParams(xml, path));
}

VELTRA_KIND_REGISTRATION(TheCreateGaugeStateFactory, "STOUT_GAUGE_STATE", createCreator)

}  // namespace CreateStoutGaugeStateEnv

// Members are initialised in declaration order, with smeared_links before params, so the levels
// must be computed from the arguments p and gbc_; the member params does not exist yet at that
// point.
StoutGaugeState::StoutGaugeState(const Handle<GaugeBCLinks>& gbc_, const StoutFermStateParams& p,
                                 const LinkFields& u)
    : gbc(gbc_), smeared_links(stoutLevels(u, p, *gbc_, true)), params(p) {}

void StoutGaugeState::deriv(LinkFields& F) const {
  checkForce("StoutGaugeState::deriv", F);
  ZARIR::cout << "WARNING: StoutGaugeState::deriv() is never called in current scheme of things -- "
                 "the gauge monomial doesn't know about it"
              << std::endl;
  LinkFields F_tmp(F);
  gbc->zero(F_tmp);
  // Runs from the top level down, each step using the links one level below: for n_smear = 2 it
  // takes level 1, then level 0. With n_smear = 0 no step runs.
  for (int k = params.n_smear; k > 0; --k) {
    ZARIR::cout << "Recursing level " << k << " to level " << k - 1 << std::endl;
    stoutStep(F_tmp, params, smeared_links[k - 1], *gbc);
  }
  F = F_tmp;
  // The link factor comes once, at the end and from level 0, where the default deriv would
  // multiply by getLinks(), the smeared links.
  timesLevelZero(F, smeared_links);
}

}  // namespace Veltra
