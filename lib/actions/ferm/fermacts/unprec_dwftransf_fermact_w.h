// The DWF-transfer action "UNPRECONDITIONED_DWFTRANSF",
// UnprecDWFTransfFermAct: its operator is the transfer-matrix form of the
// domain-wall operator (UnprecDWFTransfLinOp), which runs an inner CG
// solve with the record's own parameters. Its key is registered by the
// five-dimensional aggregate; the namespace is ready for it.
//
// UnprecDWFTransfFermActParams  Mass, b5, c5, invParam (the inner solve:
//   RsdCG, MaxCG; numRestarts stays 1); a declared record
//   (core/param_record.h).
//  (xml, path), read(xml, path, p)  the mass rule, then b5, c5, RsdCG and
//      MaxCG (all required), in one guarded block: a reader failure prints
//      "Caught exception reading XML " and the reader's text and ends the
//      job through ZAM::fatal; nothing propagates. An RsdCG that is not a
//      finite number at least 0 ends the job (code 1) with
//      "UnprecDWFTransfFermActParams: Invalid value for RsdCG. Should be a
//      finite number at least 0  but is V".
//  write(xml, name, p)  the group name holding Mass, b5, c5, RsdCG, MaxCG.
// linOp(state)           a new UnprecDWFTransfLinOp with Mass, b5, c5,
//                        invParam.
// hermitianLinOp(state)  linOp(state) itself: the operator is hermitian.
#ifndef VELTRA_UNPREC_DWFTRANSF_FERMACT_W_H
#define VELTRA_UNPREC_DWFTRANSF_FERMACT_W_H

#include <string>

#include "actions/ferm/fermacts/fermact_base_w.h"
#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/linop/unprec_dwftransf_linop_w.h"

namespace Veltra {

struct UnprecDWFTransfFermActParams {
  UnprecDWFTransfFermActParams() {}
  UnprecDWFTransfFermActParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  ZAM::Real Mass = ZAM::Real(0.0);
  ZAM::Real b5 = ZAM::Real(0.0);
  ZAM::Real c5 = ZAM::Real(0.0);
  SysSolverCGParams invParam;

  static const RecordLayout<UnprecDWFTransfFermActParams>& layout();
};
VELTRA_RECORD_IO(UnprecDWFTransfFermActParams)

class UnprecDWFTransfFermAct
    : public FermActWithParams<UnprecWilsonTypeFermAction, UnprecDWFTransfFermActParams> {
 public:
  using FermActWithParams::FermActWithParams;
  UnprecDWFTransfLinOp* linOp(StateHandle state) const override {
    return new UnprecDWFTransfLinOp(state, param.Mass, param.b5, param.c5, param.invParam);
  }
  UnprecDWFTransfLinOp* hermitianLinOp(StateHandle state) const override {
    return linOp(state);
  }
};

VELTRA_FERMACT_ENV(UnprecDWFTransfFermActEnv)

}  // namespace Veltra

#endif
