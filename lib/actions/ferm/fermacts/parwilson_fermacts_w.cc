// The parity-breaking Wilson actions (see parwilson_fermacts_w.h).
#include "actions/ferm/fermacts/parwilson_fermacts_w.h"

#include "actions/ferm/fermacts/wilson_fermact_params_w.h"

namespace Veltra {

// H is declared before the mass step, and that order is also the order of reading and writing. The
// layout is a function-local static, built on the first call and returned by reference after that.
const RecordLayout<ParWilsonFermActParams>& ParWilsonFermActParams::layout() {
  using P = ParWilsonFermActParams;
  static const RecordLayout<P> l = RecordLayout<P>("ParWilsonFermActParams")
                                       .member("H", &P::H)
                                       .step(MassEntry<P>::read, MassEntry<P>::write);
  return l;
}

// The state goes unnamed because nothing is built from it: the call ends the job, so callers have
// to work from linOp instead.
LinearOperator<ZAM::LatticeFermion>* EvenOddPrecParWilsonFermAct::hermitianLinOp(
    StateHandle) const {
  ZAM::ZAM_error_exit("gamma5HermLinOp not implemented yet for this action\n");
}

LinearOperator<ZAM::LatticeFermion>* UnprecParWilsonFermAct::hermitianLinOp(StateHandle) const {
  ZAM::ZAM_error_exit("hermitianLinOp not implemented yet for this action\n");
}

namespace EvenOddPrecParWilsonFermActEnv {
// The string is the key that selects this action in the input, so changing it breaks existing
// input files.
VELTRA_FERMACT_REGISTRATION("PARWILSON", EvenOddPrecParWilsonFermAct,
                            EvenOddPrecParWilsonFermActParams)
}

namespace UnprecParWilsonFermActEnv {
VELTRA_FERMACT_REGISTRATION("UNPRECONDITIONED_PARWILSON", UnprecParWilsonFermAct,
                            UnprecParWilsonFermActParams)
}

}  // namespace Veltra
