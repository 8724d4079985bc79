// The Hamber-Wu action "UNPRECONDITIONED_HAMBER-WU", UnprecHamberWuFermAct.
//
// UnprecHamberWuFermActParams  Mass, u0 (tadpole factor), anisoParam (the
//   isotropic default); a declared record (core/param_record.h).
//  (xml, path), read(xml, path, p)  the mass rule, u0 (required), then
//      AnisoParam when present (else the isotropic default); reader
//      failures pass to the caller.
//  write(xml, name, p)  the group name holding Mass, u0, and AnisoParam
//      only when anisotropic.
// linOp(state)  with an anisotropic record prints
//   "UnprecHamberWuFermAct::linOp - currently no aniso support" and ends
//   the job with code 1; otherwise a new UnprecHamberWuLinOp with Mass and
//   u0. The action itself is made whatever the record says.
// hermitianLinOp(state)  a new lgherm on linOp(state).
#ifndef VELTRA_UNPREC_HAMBERWU_FERMACT_W_H
#define VELTRA_UNPREC_HAMBERWU_FERMACT_W_H

#include <string>

#include "actions/ferm/fermacts/fermact_base_w.h"
#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/linop/unprec_hamberwu_linop_w.h"
#include "core/param_record.h"
#include "io/aniso_io.h"

namespace Veltra {

struct UnprecHamberWuFermActParams {
  UnprecHamberWuFermActParams() {}
  UnprecHamberWuFermActParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  ZAM::Real Mass = ZAM::Real(0.0);
  ZAM::Real u0 = ZAM::Real(1.0);
  AnisoParam_t anisoParam;

  static const RecordLayout<UnprecHamberWuFermActParams>& layout();
};
VELTRA_RECORD_IO(UnprecHamberWuFermActParams)

class UnprecHamberWuFermAct
    : public Gamma5HermitianFermAct<UnprecWilsonTypeFermAction, UnprecHamberWuFermActParams> {
 public:
  using Gamma5HermitianFermAct::Gamma5HermitianFermAct;
  UnprecHamberWuLinOp* linOp(StateHandle state) const override;
};

VELTRA_FERMACT_ENV(UnprecHamberWuFermActEnv)

}  // namespace Veltra

#endif
