// The frame of the concrete domain-wall-like actions (DWF, OVDWF, NEF, KNO,
// ZOLO_NEF and their unpreconditioned forms): a FermActWithParams on one of
// the domain-wall bases (dwflike_fermact_base_array_w.h) whose record has
// Mass and N5.
//
// DWLikeFermActArray<Base, Params>
//  getQuarkMass() Mass; size() N5.
//  quarkProp(q_sol, xml_out, q_src, t_src, j_decay, state, invParam,
//      quarkSpinType, obsvP, ncg_had)  with obsvP and the FULL spin type
//      propWithObservables(...) with the same arguments; otherwise
//      quarkProp4 on qprop(state, invParam) (t_src and j_decay unused).
//  propWithObservables  what an action's own propagator driver does with
//      the observables; by default quarkProp4 on qprop(state, invParam),
//      as for every other request.
// Collective.
#ifndef VELTRA_DWFLIKE_FERMACT_ARRAY_W_H
#define VELTRA_DWFLIKE_FERMACT_ARRAY_W_H

#include "actions/ferm/fermacts/dwflike_fermact_base_array_w.h"
#include "actions/ferm/fermacts/fermact_base_w.h"
#include "actions/ferm/qprop/quarkprop4_w.h"

namespace Veltra {

template <class Base, class Params>
class DWLikeFermActArray : public FermActWithParams<Base, Params> {
 public:
  typedef typename Base::T T;
  typedef typename Base::StateHandle StateHandle;
  typedef typename Base::Prop Prop;
  using FermActWithParams<Base, Params>::FermActWithParams;

  ZAM::Real getQuarkMass() const override { return this->param.Mass; }
  int size() const override { return this->param.N5; }

  using Base::quarkProp;
  void quarkProp(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src, int t_src, int j_decay,
                 StateHandle state, const GroupXML_t& invParam, QuarkSpinType quarkSpinType,
                 bool obsvP, int& ncg_had) const override {
    if (obsvP && quarkSpinType == QUARK_SPIN_TYPE_FULL)
      propWithObservables(q_sol, xml_out, q_src, t_src, j_decay, state, invParam, ncg_had);
    else
      quarkProp4On(q_sol, xml_out, q_src, state, invParam, quarkSpinType, ncg_had);
  }

 protected:
  virtual void propWithObservables(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src, int,
                                   int, StateHandle state, const GroupXML_t& invParam,
                                   int& ncg_had) const {
    quarkProp4On(q_sol, xml_out, q_src, state, invParam, QUARK_SPIN_TYPE_FULL, ncg_had);
  }

 private:
  void quarkProp4On(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src, StateHandle state,
                    const GroupXML_t& invParam, QuarkSpinType quarkSpinType, int& ncg_had) const {
    Handle<const SystemSolver<T>> Q(this->qprop(state, invParam));
    quarkProp4(q_sol, xml_out, q_src, Q, quarkSpinType, solverRsdCG(invParam), ncg_had);
  }
};

}  // namespace Veltra

#endif
