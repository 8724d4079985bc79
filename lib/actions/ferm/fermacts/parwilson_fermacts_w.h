// The parity-breaking Wilson actions: "PARWILSON", the even-odd
// EvenOddPrecParWilsonFermAct, and "UNPRECONDITIONED_PARWILSON",
// UnprecParWilsonFermAct: Wilson with the term i H gamma5, isotropic.
//
// ParWilsonFermActParams (EvenOddPrecParWilsonFermActParams and
// UnprecParWilsonFermActParams are this one record): Mass, H; a declared
// record (core/param_record.h).
//  (xml, path), read(xml, path, p)  H (required: a missing H is the
//      reader's text, before the mass is looked at), then the mass rule.
//  write(xml, name, p)  the group name holding H and Mass.
//  linOp(state)  a new EvenOddPrecParWilsonLinOp / UnprecParWilsonLinOp
//      with Mass and H.
//  hermitianLinOp(state)  there is none: ends the job through
//      ZAM_error_exit with "gamma5HermLinOp not implemented yet for this
//      action\n" (even-odd) or "hermitianLinOp not implemented yet for this
//      action\n" (unpreconditioned).
#ifndef VELTRA_PARWILSON_FERMACTS_W_H
#define VELTRA_PARWILSON_FERMACTS_W_H

#include <string>

#include "actions/ferm/fermacts/fermact_base_w.h"
#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/linop/eoprec_parwilson_linop_w.h"
#include "actions/ferm/linop/unprec_parwilson_linop_w.h"
#include "core/param_record.h"

namespace Veltra {

struct ParWilsonFermActParams {
  ParWilsonFermActParams() {}
  ParWilsonFermActParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  ZAM::Real Mass = ZAM::Real(0.0);
  ZAM::Real H = ZAM::Real(0.0);

  static const RecordLayout<ParWilsonFermActParams>& layout();
};
VELTRA_RECORD_IO(ParWilsonFermActParams)
typedef ParWilsonFermActParams EvenOddPrecParWilsonFermActParams;
typedef ParWilsonFermActParams UnprecParWilsonFermActParams;

class EvenOddPrecParWilsonFermAct
    : public FermActWithParams<EvenOddPrecConstDetWilsonTypeFermAction,
                               EvenOddPrecParWilsonFermActParams> {
 public:
  using FermActWithParams::FermActWithParams;
  EvenOddPrecParWilsonLinOp* linOp(StateHandle state) const override {
    return new EvenOddPrecParWilsonLinOp(state, param.Mass, param.H);
  }
  LinearOperator<ZAM::LatticeFermion>* hermitianLinOp(StateHandle state) const override;
};

class UnprecParWilsonFermAct
    : public FermActWithParams<UnprecWilsonTypeFermAction, UnprecParWilsonFermActParams> {
 public:
  using FermActWithParams::FermActWithParams;
  UnprecParWilsonLinOp* linOp(StateHandle state) const override {
    return new UnprecParWilsonLinOp(state, param.Mass, param.H);
  }
  LinearOperator<ZAM::LatticeFermion>* hermitianLinOp(StateHandle state) const override;
};

VELTRA_FERMACT_ENV(EvenOddPrecParWilsonFermActEnv)
VELTRA_FERMACT_ENV(UnprecParWilsonFermActEnv)

}  // namespace Veltra

#endif
