// Fermion states and their creators: the links a fermion operator works
// with, together with the fermion boundary condition of its action.
//
// FermState<T,P,Q>         a ConnectState (connect_state.h) whose BC is a
//                          FermBC; getFermBC() gives a new Handle on that
//                          same BC object, getBC() a plain reference to it.
// CreateFermState<T,P,Q>   a CreateState that makes FermStates; getFermBC()
//                          and getBC() as for the state. Every state it
//                          makes shares its BC (except where a kind says
//                          otherwise).
#ifndef VELTRA_FERMSTATE_H
#define VELTRA_FERMSTATE_H

#include "actions/ferm/fermbcs/fermbc.h"
#include "actions/gauge/gaugestates/connect_state.h"
#include "core/handle.h"

namespace Veltra {

template <class T, class P, class Q>
class FermState : public ConnectState<P, Q> {
 public:
  ~FermState() override {}
  virtual Handle<FermBC<T, P, Q>> getFermBC() const = 0;
  const FermBC<T, P, Q>& getBC() const override = 0;
};

template <class T, class P, class Q>
class CreateFermState : public CreateState<P, Q> {
 public:
  ~CreateFermState() override {}
  FermState<T, P, Q>* operator()(const Q& u) const override = 0;
  virtual Handle<FermBC<T, P, Q>> getFermBC() const = 0;
  const FermBC<T, P, Q>& getBC() const override = 0;
};

}  // namespace Veltra

#endif
