// The simple and the periodic fermion states with their creators.
//
// SimpleFermState<T>(fbc, u)  T is LatticeFermion or LatticeStaggeredFermion:
//      a copy of u with fbc's modify applied once; shares fbc. Other code
//      builds such states directly from a BC and links.
// CreateSimpleFermState<T>(fbc)  operator()(u) makes a new SimpleFermState
//      sharing fbc, so the creator and all its states share one BC.
// PeriodicFermState(u)  a copy of u, unchanged, with a new PeriodicFermBC of
//      its own.
// CreatePeriodicFermState  holds its own PeriodicFermBC; operator()(u) makes
//      a new PeriodicFermState(u) (each with its own BC).
// deriv of both states is the ConnectState default; getFermBC() gives a new
// handle on the BC, getBC() a reference to it.
//
// CreateSimpleFermStateEnv::name "SIMPLE_FERM_STATE"; createFerm(xml, path)
//  reads the fermion BC at path (WilsonTypeFermBCEnv::reader: a FermionBC
//  group or a bare boundary).
// CreatePeriodicFermStateEnv::name "PERIODIC_FERM_STATE"; createFerm reads
//  nothing.
// Each registerAll() registers its key in the fermion-state factory once.
#ifndef VELTRA_SIMPLE_FERMSTATE_H
#define VELTRA_SIMPLE_FERMSTATE_H

#include "actions/ferm/fermbcs/periodic_fermbc.h"
#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "core/handle.h"

namespace Veltra {

VELTRA_FERMSTATE_ENV(CreateSimpleFermStateEnv)
VELTRA_FERMSTATE_ENV(CreatePeriodicFermStateEnv)

// A fermion state holding its own links and a shared BC.
template <class T>
class LinksFermState : public FermState<T, LinkFields, LinkFields> {
 public:
  typedef FermBC<T, LinkFields, LinkFields> BC;
  LinksFermState(const Handle<BC>& fbc_, const LinkFields& u) : fbc(fbc_), links(u) {}
  ~LinksFermState() override {}
  const LinkFields& getLinks() const override { return links; }
  const BC& getBC() const override { return *fbc; }
  Handle<BC> getFermBC() const override { return fbc; }

 protected:
  Handle<BC> fbc;
  LinkFields links;
};

template <class T>
class SimpleFermState : public LinksFermState<T> {
 public:
  SimpleFermState(const Handle<typename LinksFermState<T>::BC>& fbc_, const LinkFields& u)
      : LinksFermState<T>(fbc_, u) {
    this->fbc->modify(this->links);
  }
};

class PeriodicFermState : public LinksFermState<ZAM::LatticeFermion> {
 public:
  explicit PeriodicFermState(const LinkFields& u)
      : LinksFermState<ZAM::LatticeFermion>(Handle<BC>(new PeriodicFermBC<ZAM::LatticeFermion>()),
                                            u) {}
};

// A creator holding the BC it hands to its states.
template <class T>
class BCFermStateCreator : public CreateFermState<T, LinkFields, LinkFields> {
 public:
  typedef FermBC<T, LinkFields, LinkFields> BC;
  explicit BCFermStateCreator(const Handle<BC>& fbc_) : fbc(fbc_) {}
  ~BCFermStateCreator() override {}
  const BC& getBC() const override { return *fbc; }
  Handle<BC> getFermBC() const override { return fbc; }

 protected:
  Handle<BC> fbc;
};

template <class T>
class CreateSimpleFermState : public BCFermStateCreator<T> {
 public:
  explicit CreateSimpleFermState(const Handle<typename BCFermStateCreator<T>::BC>& fbc_)
      : BCFermStateCreator<T>(fbc_) {}
  SimpleFermState<T>* operator()(const LinkFields& u) const override {
    return new SimpleFermState<T>(this->fbc, u);
  }
};

class CreatePeriodicFermState : public BCFermStateCreator<ZAM::LatticeFermion> {
 public:
  CreatePeriodicFermState()
      : BCFermStateCreator<ZAM::LatticeFermion>(
            Handle<BC>(new PeriodicFermBC<ZAM::LatticeFermion>())) {}
  PeriodicFermState* operator()(const LinkFields& u) const override {
    return new PeriodicFermState(u);
  }
};

}  // namespace Veltra

#endif
