// The Shamir domain-wall actions: "DWF", the even-odd preconditioned
// EvenOddPrecDWFermActArray, and "UNPRECONDITIONED_DWF", UnprecDWFermActArray,
// each made from a creator Handle and its parameter record
// (dwf_fermact_params_array_w.h); the bases (dwflike_fermact_base_array_w.h)
// build the rest from their operators.
//
//  unprecLinOp(state, m_q)  a new UnprecDWLinOpArray(state, OverMass, m_q,
//      N5, anisoParam), both actions.
//  precLinOp(state, m_q)    "DWF": a new EvenOddPrecDWLinOpArray with the
//      same arguments; linOp is it at Mass, linOpPV at 1.
//  hermitianLinOp(state)    "UNPRECONDITIONED_DWF": a new lg5RHermArray
//      on linOp(state) (gamma5 times the reflection of the fifth dimension
//      times the operator); "DWF" ends the job (the base's).
//  getQuarkMass() Mass; size() N5. The a5 read is kept in the record; the
//      operators use a5 = 1.
//  quarkProp(q_sol, xml_out, q_src, t_src, j_decay, state, invParam,
//      quarkSpinType, obsvP, ncg_had)  with obsvP and the FULL spin type
//      the domain-wall driver dwf_quarkProp4 on qpropT(state, invParam)
//      and Mass (the four-dimensional propagator with the domain-wall
//      correlators); otherwise quarkProp4 on qprop(state, invParam).
// Collective.
#ifndef VELTRA_DWF_FERMACTS_ARRAY_W_H
#define VELTRA_DWF_FERMACTS_ARRAY_W_H

#include "actions/ferm/fermacts/dwf_fermact_params_array_w.h"
#include "actions/ferm/fermacts/dwflike_fermact_array_w.h"
#include "actions/ferm/fermacts/fermact_factory_array_w.h"
#include "actions/ferm/linop/eoprec_dwf_linop_array_w.h"
#include "actions/ferm/linop/unprec_dwf_linop_array_w.h"

namespace Veltra {

// What both domain-wall actions add to their base: the unpreconditioned
// operator and the domain-wall driver for the propagator with observables.
template <class Base, class Params>
class DWFermActArray : public DWLikeFermActArray<Base, Params> {
 public:
  typedef typename Base::StateHandle StateHandle;
  typedef typename Base::Prop Prop;
  using DWLikeFermActArray<Base, Params>::DWLikeFermActArray;

  UnprecDWLinOpArray* unprecLinOp(StateHandle state, const ZAM::Real& m_q) const override {
    return new UnprecDWLinOpArray(state, this->param.OverMass, m_q, this->param.N5,
                                  this->param.anisoParam);
  }

 protected:
  void propWithObservables(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src, int t_src,
                           int j_decay, StateHandle state, const GroupXML_t& invParam,
                           int& ncg_had) const override;
};

extern template class DWFermActArray<EvenOddPrecDWFermActBaseArray,
                                     EvenOddPrecDWFermActArrayParams>;
extern template class DWFermActArray<UnprecDWFermActBaseArray, UnprecDWFermActArrayParams>;

class EvenOddPrecDWFermActArray
    : public DWFermActArray<EvenOddPrecDWFermActBaseArray, EvenOddPrecDWFermActArrayParams> {
 public:
  using DWFermActArray::DWFermActArray;
  EvenOddPrecDWLinOpArray* precLinOp(StateHandle state, const ZAM::Real& m_q) const override {
    return new EvenOddPrecDWLinOpArray(state, param.OverMass, m_q, param.N5, param.anisoParam);
  }
};

class UnprecDWFermActArray
    : public DWFermActArray<UnprecDWFermActBaseArray, UnprecDWFermActArrayParams> {
 public:
  using DWFermActArray::DWFermActArray;
  LinearOperatorArray<T>* hermitianLinOp(StateHandle state) const override {
    return new lg5RHermArray<T>(Handle<const LinearOperatorArray<T>>(linOp(state)));
  }
};

VELTRA_FERMACT5D_ENV(EvenOddPrecDWFermActArrayEnv)
VELTRA_FERMACT5D_ENV(UnprecDWFermActArrayEnv)

}  // namespace Veltra

#endif
