// The stout gauge state: links changed by a gauge BC and stout-smeared
// n_smear times, with every level kept for the force chain.
//
// CreateStoutGaugeState(gbc, params)  operator()(u) makes a new
//      StoutGaugeState sharing gbc and copying params. Collective.
// StoutGaugeState
//  levels      0..n_smear: level 0 a copy of u modified by gbc (always),
//              level k the smearing of level k-1 (mask and rho of params),
//              modified again when gbc.nontrivialP().
//  getLinks()  level n_smear.
//  deriv(F)    F, the force with respect to getLinks(), becomes level0 times
//              the force with respect to the thin links (see
//              stout_fermstate_params.h for the chain). It prints "WARNING:
//              StoutGaugeState::deriv() is never called in current scheme of
//              things -- the gauge monomial doesn't know about it" and, for
//              each step, "Recursing level k to level k-1" on ZARIR::cout.
//              The BC's zero clears the force on fixed links before the
//              first step and after each (links a Schroedinger-functional BC
//              fixes do not depend on the links below). A force of other than
//              4 entries ends the job ("StoutGaugeState::deriv: Invalid size
//              for force. Should be 4  but is N"). Collective.
// CreateStoutGaugeStateEnv::name "STOUT_GAUGE_STATE"; createCreator(xml,
//  path) reads the GaugeBC group below path, then StoutFermStateParams(xml,
//  path); registerAll() registers it in the gauge-state factory once.
#ifndef VELTRA_STOUT_GAUGESTATE_H
#define VELTRA_STOUT_GAUGESTATE_H

#include "actions/ferm/fermstates/stout_fermstate_params.h"
#include "actions/gauge/gaugestates/simple_gaugestate.h"

namespace Veltra {

VELTRA_GAUGESTATE_ENV(CreateStoutGaugeStateEnv)

class StoutGaugeState : public GaugeState<LinkFields, LinkFields> {
 public:
  StoutGaugeState(const Handle<GaugeBCLinks>& gbc, const StoutFermStateParams& params,
                  const LinkFields& u);
  ~StoutGaugeState() override {}
  const LinkFields& getLinks() const override { return smeared_links[params.n_smear]; }
  const GaugeBCLinks& getBC() const override { return *gbc; }
  void deriv(LinkFields& F) const override;

 private:
  Handle<GaugeBCLinks> gbc;
  ZAM::multi1d<LinkFields> smeared_links;
  StoutFermStateParams params;
};

class CreateStoutGaugeState : public BCGaugeStateCreator {
 public:
  CreateStoutGaugeState(const Handle<GaugeBCLinks>& gbc_, const StoutFermStateParams& p)
      : BCGaugeStateCreator(gbc_), params(p) {}
  StoutGaugeState* operator()(const LinkFields& u) const override {
    return new StoutGaugeState(gbc, params, u);
  }

 private:
  StoutFermStateParams params;
};

}  // namespace Veltra

#endif
