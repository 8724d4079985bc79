// The DWF-transfer action (see unprec_dwftransf_fermact_w.h).
#include "actions/ferm/fermacts/unprec_dwftransf_fermact_w.h"

#include "actions/ferm/fermacts/wilson_fermact_params_w.h"

namespace Veltra {

// Declares the parameter record as one ordered list of entries that serves both reading and
// writing, then registers the action under its key. The two inner-solve elements stand directly in
// the action's group, so a hand-written step moves them into and out of invParam, and its reading
// and writing halves must keep the same names and order.
const RecordLayout<UnprecDWFTransfFermActParams>& UnprecDWFTransfFermActParams::layout() {
  using P = UnprecDWFTransfFermActParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("UnprecDWFTransfFermActParams")
          .guardWhole(endOnText("Caught exception reading XML "))
          .step(MassEntry<P>::read, MassEntry<P>::write)
          .member("b5", &P::b5)
          .member("c5", &P::c5)
          // The inner solve's two elements, beside the others; its
          // tolerance refused as every solver group's is.
          .step(
              [](ZAM::XMLReader& xml, P& p, int) {
                ZAM::read(xml, "RsdCG", p.invParam.RsdCG);
                // The tolerance is judged before MaxCG is read, so a bad RsdCG is what gets
                // reported even when MaxCG is missing too.
                checks::enforce(checks::tolerance<ZAM::Real>()("UnprecDWFTransfFermActParams",
                                                               "RsdCG", p.invParam.RsdCG));
                ZAM::read(xml, "MaxCG", p.invParam.MaxCG);
              },
              [](ZAM::XMLWriter& xml, const P& p) {
                ZAM::write(xml, "RsdCG", p.invParam.RsdCG);
                ZAM::write(xml, "MaxCG", p.invParam.MaxCG);
              });
  return l;
}

namespace UnprecDWFTransfFermActEnv {
VELTRA_FERMACT_REGISTRATION("UNPRECONDITIONED_DWFTRANSF", UnprecDWFTransfFermAct,
                            UnprecDWFTransfFermActParams)
}

}  // namespace Veltra
