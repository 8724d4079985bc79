// The Hamber-Wu action (see unprec_hamberwu_fermact_w.h).
#include "actions/ferm/fermacts/unprec_hamberwu_fermact_w.h"

#include "actions/ferm/fermacts/wilson_fermact_params_w.h"

namespace Veltra {

UnprecHamberWuFermActParams::UnprecHamberWuFermActParams(ZAM::XMLReader& xml,
                                                         const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  Mass = readMassRule(paramtop).Mass;
  ZAM::read(paramtop, "u0", u0);
  if (paramtop.count("AnisoParam") != 0) read(paramtop, "AnisoParam", anisoParam);
}

void read(ZAM::XMLReader& xml, const std::string& path, UnprecHamberWuFermActParams& p) {
  p = UnprecHamberWuFermActParams(xml, path);
}

UnprecHamberWuLinOp* UnprecHamberWuFermAct::linOp(StateHandle state) const {
  if (param.anisoParam.anisoP)
    ZAM::fatal("UnprecHamberWuFermAct::linOp - currently no aniso support");
  return new UnprecHamberWuLinOp(state, param.Mass, param.u0);
}

namespace UnprecHamberWuFermActEnv {
VELTRA_FERMACT_REGISTRATION("UNPRECONDITIONED_HAMBER-WU", UnprecHamberWuFermAct,
                            UnprecHamberWuFermActParams)
}

}  // namespace Veltra
