// The periodic and the simple gauge states with their creators.
//
// PeriodicGaugeState(u)   a copy of u, unchanged; its BC is a new
//                         PeriodicGaugeBC of its own.
// CreatePeriodicGaugeState  holds its own PeriodicGaugeBC; operator()(u)
//                         makes a new PeriodicGaugeState(u).
// SimpleGaugeState(gbc, u)  a copy of u changed by gbc's modify; shares gbc.
// CreateSimpleGaugeState(gbc)  operator()(u) makes a new SimpleGaugeState
//                         sharing gbc, so every state it makes shares one BC.
// deriv of both states is the ConnectState default.
//
// CreatePeriodicGaugeStateEnv::name "PERIODIC_GAUGE_STATE"; createCreator
//  ignores its arguments.
// CreateSimpleGaugeStateEnv::name "SIMPLE_GAUGE_STATE"; createCreator(xml,
//  path) reads the GaugeBC group below path (GaugeTypeGaugeBCEnv::reader).
// Each registerAll() registers its key in the gauge-state factory once.
#ifndef VELTRA_SIMPLE_GAUGESTATE_H
#define VELTRA_SIMPLE_GAUGESTATE_H

#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "actions/gauge/gaugestates/gauge_createstate_factory.h"
#include "core/handle.h"

namespace Veltra {

VELTRA_GAUGESTATE_ENV(CreatePeriodicGaugeStateEnv)
VELTRA_GAUGESTATE_ENV(CreateSimpleGaugeStateEnv)

typedef GaugeBC<LinkFields, LinkFields> GaugeBCLinks;

// A gauge state holding its own links and a shared BC.
class LinksGaugeState : public GaugeState<LinkFields, LinkFields> {
 public:
  LinksGaugeState(const Handle<GaugeBCLinks>& gbc_, const LinkFields& u) : gbc(gbc_), links(u) {}
  ~LinksGaugeState() override {}
  const LinkFields& getLinks() const override { return links; }
  const GaugeBCLinks& getBC() const override { return *gbc; }

 protected:
  Handle<GaugeBCLinks> gbc;
  LinkFields links;
};

class PeriodicGaugeState : public LinksGaugeState {
 public:
  explicit PeriodicGaugeState(const LinkFields& u)
      : LinksGaugeState(Handle<GaugeBCLinks>(new PeriodicGaugeBC()), u) {}
};

class SimpleGaugeState : public LinksGaugeState {
 public:
  SimpleGaugeState(const Handle<GaugeBCLinks>& gbc_, const LinkFields& u)
      : LinksGaugeState(gbc_, u) {
    gbc->modify(links);
  }
};

// A creator holding the BC it hands to its states.
class BCGaugeStateCreator : public CreateGaugeStateLinks {
 public:
  explicit BCGaugeStateCreator(const Handle<GaugeBCLinks>& gbc_) : gbc(gbc_) {}
  ~BCGaugeStateCreator() override {}
  const GaugeBCLinks& getBC() const override { return *gbc; }

 protected:
  Handle<GaugeBCLinks> gbc;
};

class CreatePeriodicGaugeState : public BCGaugeStateCreator {
 public:
  CreatePeriodicGaugeState() : BCGaugeStateCreator(Handle<GaugeBCLinks>(new PeriodicGaugeBC())) {}
  PeriodicGaugeState* operator()(const LinkFields& u) const override {
    return new PeriodicGaugeState(u);
  }
};

class CreateSimpleGaugeState : public BCGaugeStateCreator {
 public:
  explicit CreateSimpleGaugeState(const Handle<GaugeBCLinks>& gbc_) : BCGaugeStateCreator(gbc_) {}
  SimpleGaugeState* operator()(const LinkFields& u) const override {
    return new SimpleGaugeState(gbc, u);
  }
};

}  // namespace Veltra

#endif
