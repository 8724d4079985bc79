// States and their creators: the links an operator or a gauge measurement
// works with, already changed by a boundary condition and possibly smeared.
//
// ConnectState<P,Q>
//  getLinks()  the state's own links (a copy made at construction, never
//              the caller's field); the reference lives as long as the state.
//  getBC()     the state's boundary condition.
//  deriv(F)    turns a force F with respect to the state's links into the
//              force the caller continues with. The default below: F[mu] =
//              getLinks()[mu] F[mu] (the link on the left) for mu = 0..3. A
//              force of other than 4 entries throws the std::string "F has
//              wrong size" and is left untouched.
// GaugeState<P,Q>      a ConnectState whose BC is a GaugeBC.
// CreateState<P,Q>
//  operator()(u)  a newly allocated state made from the gauge field u; the
//                 caller owns it (and wraps it in a Handle);
//  getBC()        the creator's boundary condition, shared with its states.
// CreateGaugeState<P,Q>  a CreateState that makes GaugeStates.
#ifndef VELTRA_CONNECT_STATE_H
#define VELTRA_CONNECT_STATE_H

#include <string>

#include "actions/gauge/gaugebcs/gaugebc.h"
#include "zam.h"

namespace Veltra {

template <class P, class Q>
class ConnectState {
 public:
  virtual ~ConnectState() {}
  virtual const Q& getLinks() const = 0;

  virtual void deriv(P& F) const {
    if (F.size() != ZAM::Nd) throw std::string("F has wrong size");
    const P tmp(F);
    const Q& u = getLinks();
    for (int mu = 0; mu < ZAM::Nd; ++mu) F[mu] = u[mu] * tmp[mu];
  }

  virtual const BoundCond<P, Q>& getBC() const = 0;
};

template <class P, class Q>
class GaugeState : public ConnectState<P, Q> {
 public:
  ~GaugeState() override {}
  const GaugeBC<P, Q>& getBC() const override = 0;
};

template <class P, class Q>
class CreateState {
 public:
  virtual ~CreateState() {}
  virtual ConnectState<P, Q>* operator()(const Q& u) const = 0;
  virtual const BoundCond<P, Q>& getBC() const = 0;
};

template <class P, class Q>
class CreateGaugeState : public CreateState<P, Q> {
 public:
  ~CreateGaugeState() override {}
  GaugeState<P, Q>* operator()(const Q& u) const override = 0;
  const GaugeBC<P, Q>& getBC() const override = 0;
};

}  // namespace Veltra

#endif
