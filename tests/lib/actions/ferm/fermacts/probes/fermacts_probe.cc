// Fatal paths of the fermion-action parameters, one per mode: each mode
// must print its message and end the job, so "probe done" on the standard
// output means it did not.
//   fermacts_probe MODE
#include <string>

#include "actions/ferm/fermacts/clover_fermact_params_w.h"
#include "probe_test_util.h"
#include "states_test_util.h"

namespace {

void readClover(const std::string& inner) {
  auto xml = statestest::xmlOf("<FermionAction>" + inner + "</FermionAction>");
  Veltra::CloverFermActParams p(*xml, "/FermionAction");
}

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--both", [] { readClover("<Mass>0</Mass><Kappa>0.125</Kappa><clovCoeff>1</clovCoeff>"); }},
      {"--neither", [] { readClover("<clovCoeff>1</clovCoeff>"); }},
      {"--kappa-zero", [] { readClover("<Kappa>0</Kappa><clovCoeff>1</clovCoeff>"); }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) { return probetest::runProbe(argc, argv, modes(), false); }
