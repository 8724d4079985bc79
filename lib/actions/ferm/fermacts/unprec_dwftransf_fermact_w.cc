// The DWF-transfer action (see unprec_dwftransf_fermact_w.h).
#include "actions/ferm/fermacts/unprec_dwftransf_fermact_w.h"

#include "actions/ferm/fermacts/wilson_fermact_params_w.h"

namespace Veltra {

UnprecDWFTransfFermActParams::UnprecDWFTransfFermActParams(ZAM::XMLReader& xml,
                                                           const std::string& path) {
  try {
    ZAM::XMLReader paramtop(xml, path);
    Mass = readMassRule(paramtop).Mass;
    ZAM::read(paramtop, "b5", b5);
    ZAM::read(paramtop, "c5", c5);
    ZAM::read(paramtop, "RsdCG", invParam.RsdCG);
    ZAM::read(paramtop, "MaxCG", invParam.MaxCG);
  } catch (const std::string& e) {
    ZAM::fatal("Caught exception reading XML ", e);
  }
}

void read(ZAM::XMLReader& xml, const std::string& path, UnprecDWFTransfFermActParams& p) {
  p = UnprecDWFTransfFermActParams(xml, path);
}

namespace UnprecDWFTransfFermActEnv {
VELTRA_FERMACT_REGISTRATION("UNPRECONDITIONED_DWFTRANSF", UnprecDWFTransfFermAct,
                            UnprecDWFTransfFermActParams)
}

}  // namespace Veltra
