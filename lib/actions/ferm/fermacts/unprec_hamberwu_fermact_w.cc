// The Hamber-Wu action (see unprec_hamberwu_fermact_w.h).
#include "actions/ferm/fermacts/unprec_hamberwu_fermact_w.h"

#include "actions/ferm/fermacts/wilson_fermact_params_w.h"

namespace Veltra {

// Declares the Hamber-Wu parameter record, makes the operator from its Mass and u0, and registers
// the action under its key. The record accepts an anisotropy group that the operator cannot use,
// so linOp is where such a record is turned away.
const RecordLayout<UnprecHamberWuFermActParams>& UnprecHamberWuFermActParams::layout() {
  using P = UnprecHamberWuFermActParams;
  static const RecordLayout<P> l = RecordLayout<P>("UnprecHamberWuFermActParams")
                                       .step(MassEntry<P>::read, MassEntry<P>::write)
                                       .member("u0", &P::u0)
                                       .optional("AnisoParam", &P::anisoParam, AnisoParam_t())
                                       .writeIf(anisotropic<P>);
  return l;
}

UnprecHamberWuLinOp* UnprecHamberWuFermAct::linOp(StateHandle state) const {
  // The operator is given Mass and u0 alone, so without this stop an anisotropic record would
  // silently yield an isotropic operator.
  if (param.anisoParam.anisoP)
    ZAM::fatal("UnprecHamberWuFermAct::linOp - currently no aniso support");
  return new UnprecHamberWuLinOp(state, param.Mass, param.u0);
}

namespace UnprecHamberWuFermActEnv {
VELTRA_FERMACT_REGISTRATION("UNPRECONDITIONED_HAMBER-WU", UnprecHamberWuFermAct,
                            UnprecHamberWuFermActParams)
}

}  // namespace Veltra
