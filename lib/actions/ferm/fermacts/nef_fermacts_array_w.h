// The NEF actions with constant coefficients: "NEF", the even-odd
// preconditioned EvenOddPrecNEFFermActArray, and "UNPRECONDITIONED_NEF",
// UnprecNEFFermActArray, each made from a creator Handle and its parameter
// record (nef_fermact_params_array_w.h); the bases
// (dwflike_fermact_base_array_w.h) build the rest from their operators.
// Also the frame that every NEF-type action (these two, KNO and the
// Zolotarev NEF actions) stands on.
//
// NEFTypeFermActArray<Base, Params>  a DWLikeFermActArray
//  (dwflike_fermact_array_w.h: Mass, N5) whose propagator with observables
//  (obsvP and the FULL spin type) is the NEF driver nef_quarkProp4 on this
//  action, its source through the operator's D-minus; other requests go to
//  quarkProp4 on qprop(state, invParam).
//
// EvenOddPrecNEFFermActArray  prints on construction "Construct
//  EvenOddPrecNEFFermActArray: OverMass = O  Mass = M  N5 = N  b5 = B  c5
//  = C"; precLinOp(state, m_q) a new EvenOddPrecNEFDWLinOpArray(state,
//  OverMass, b5, c5, m_q, N5): linOp is it at Mass, linOpPV at 1.
// unprecLinOp(state, m_q), both actions: a new UnprecNEFDWLinOpArray(state,
//  OverMass, N5 entries of b5, N5 entries of c5, m_q, N5).
// hermitianLinOp ends the job (the bases'). Collective.
#ifndef VELTRA_NEF_FERMACTS_ARRAY_W_H
#define VELTRA_NEF_FERMACTS_ARRAY_W_H

#include "actions/ferm/fermacts/dwflike_fermact_array_w.h"
#include "actions/ferm/fermacts/fermact_factory_array_w.h"
#include "actions/ferm/fermacts/nef_fermact_params_array_w.h"
#include "actions/ferm/linop/eoprec_nef_linop_array_w.h"
#include "actions/ferm/linop/unprec_nef_linop_array_w.h"
#include "actions/ferm/qprop/nef_quarkprop4_w.h"

namespace Veltra {

template <class Base, class Params>
class NEFTypeFermActArray : public DWLikeFermActArray<Base, Params> {
 public:
  typedef typename Base::StateHandle StateHandle;
  typedef typename Base::Prop Prop;
  using DWLikeFermActArray<Base, Params>::DWLikeFermActArray;

 protected:
  void propWithObservables(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src, int t_src,
                           int j_decay, StateHandle state, const GroupXML_t& invParam,
                           int& ncg_had) const override {
    nef_quarkProp4(q_sol, xml_out, q_src, t_src, j_decay, static_cast<const Base&>(*this), state,
                   invParam, ncg_had);
  }
};

// The unpreconditioned operator of the constant coefficients of p.
UnprecNEFDWLinOpArray* constantUnprecNEFLinOp(Handle<WilsonTypeFermState> state,
                                              const NEFFermActArrayParams& p,
                                              const ZAM::Real& m_q);

class EvenOddPrecNEFFermActArray
    : public NEFTypeFermActArray<EvenOddPrecDWFermActBaseArray, EvenOddPrecNEFFermActArrayParams> {
 public:
  EvenOddPrecNEFFermActArray(Handle<CreateWilsonTypeFermState> cfs,
                             const EvenOddPrecNEFFermActArrayParams& p);
  UnprecNEFDWLinOpArray* unprecLinOp(StateHandle state, const ZAM::Real& m_q) const override {
    return constantUnprecNEFLinOp(state, param, m_q);
  }
  EvenOddPrecNEFDWLinOpArray* precLinOp(StateHandle state, const ZAM::Real& m_q) const override {
    return new EvenOddPrecNEFDWLinOpArray(state, param.OverMass, param.b5, param.c5, m_q,
                                          param.N5);
  }
};

class UnprecNEFFermActArray
    : public NEFTypeFermActArray<UnprecDWFermActBaseArray, UnprecNEFFermActArrayParams> {
 public:
  using NEFTypeFermActArray::NEFTypeFermActArray;
  UnprecNEFDWLinOpArray* unprecLinOp(StateHandle state, const ZAM::Real& m_q) const override {
    return constantUnprecNEFLinOp(state, param, m_q);
  }
};

VELTRA_FERMACT5D_ENV(EvenOddPrecNEFFermActArrayEnv)
VELTRA_FERMACT5D_ENV(UnprecNEFFermActArrayEnv)

}  // namespace Veltra

#endif
