// The overlap-domain-wall actions: "OVDWF", the even-odd preconditioned
// EvenOddPrecOvDWFermActArray, and "UNPRECONDITIONED_OVDWF",
// UnprecOvDWFermActArray, each made from a creator Handle and its
// parameter record (ovdwf_fermact_params_array_w.h); the bases
// (dwflike_fermact_base_array_w.h) build the rest from their operators.
//
//  unprecLinOp(state, m_q)  a new UnprecOvDWLinOpArray(state, OverMass,
//      m_q, N5), both actions.
//  precLinOp(state, m_q)    "OVDWF": a new EvenOddPrecOvDWLinOpArray with
//      the same arguments; linOp is it at Mass, linOpPV at 1.
//  getQuarkMass() Mass; size() N5 (DWLikeFermActArray). The a5 read is
//      kept in the record; the operators use a5 = 1. No anisotropy.
//  quarkProp  quarkProp4 on qprop(state, invParam) whatever obsvP says (no
//      driver of its own); hermitianLinOp ends the job (the bases').
// Collective.
#ifndef VELTRA_OVDWF_FERMACTS_ARRAY_W_H
#define VELTRA_OVDWF_FERMACTS_ARRAY_W_H

#include "actions/ferm/fermacts/dwflike_fermact_array_w.h"
#include "actions/ferm/fermacts/fermact_factory_array_w.h"
#include "actions/ferm/fermacts/ovdwf_fermact_params_array_w.h"
#include "actions/ferm/linop/eoprec_ovdwf_linop_array_w.h"
#include "actions/ferm/linop/unprec_ovdwf_linop_array_w.h"

namespace Veltra {

// What both overlap-domain-wall actions add to their base.
template <class Base, class Params>
class OvDWFermActArray : public DWLikeFermActArray<Base, Params> {
 public:
  typedef typename Base::StateHandle StateHandle;
  using DWLikeFermActArray<Base, Params>::DWLikeFermActArray;

  UnprecOvDWLinOpArray* unprecLinOp(StateHandle state, const ZAM::Real& m_q) const override {
    return new UnprecOvDWLinOpArray(state, this->param.OverMass, m_q, this->param.N5);
  }
};

class EvenOddPrecOvDWFermActArray
    : public OvDWFermActArray<EvenOddPrecDWFermActBaseArray, EvenOddPrecOvDWFermActArrayParams> {
 public:
  using OvDWFermActArray::OvDWFermActArray;
  EvenOddPrecOvDWLinOpArray* precLinOp(StateHandle state, const ZAM::Real& m_q) const override {
    return new EvenOddPrecOvDWLinOpArray(state, param.OverMass, m_q, param.N5);
  }
};

class UnprecOvDWFermActArray
    : public OvDWFermActArray<UnprecDWFermActBaseArray, UnprecOvDWFermActArrayParams> {
 public:
  using OvDWFermActArray::OvDWFermActArray;
};

VELTRA_FERMACT5D_ENV(EvenOddPrecOvDWFermActArrayEnv)
VELTRA_FERMACT5D_ENV(UnprecOvDWFermActArrayEnv)

}  // namespace Veltra

#endif
