// Fatal paths of the staggered source guard, one per mode, on a 4^3 x 8
// lattice: each must print its report and end the job, so "probe done" on
// the standard output means it did not.
//   staggered_spectrum_probe --MODE
#include "meas/inline/hadron_s/quark_propagator_s.h"
#include "probe_test_util.h"

namespace {

using namespace Veltra;

void guard(int kind, bool gauge_shift, bool sym_shift, int caller) {
  check_qprop_source_compatability(static_cast<stag_src_enum>(kind), gauge_shift, sym_shift,
                                   static_cast<func_flag>(caller));
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8}, [] {},
      {
          {"--local-sym", [] { guard(LOCAL_SRC, false, true, COMPUTE_QPROP_NON_FUZZED); }},
          {"--gauge-invar-without-gauge",
           [] { guard(GAUGE_INVAR_LOCAL_SOURCE, false, false, COMPUTE_QPROP_FUZZED); }},
          {"--gauge-invar-without-gauge-sym",
           [] { guard(GAUGE_INVAR_LOCAL_SOURCE, false, true, COMPUTE_SINGLET_PS); }},
          {"--local-gauge", [] { guard(LOCAL_SRC, true, false, COMPUTE_QPROP_NON_FUZZED); }},
          {"--fuzzed-plain", [] { guard(FUZZED_SRC, true, false, COMPUTE_QPROP_NON_FUZZED); }},
          {"--fuzzed-singlet", [] { guard(FUZZED_SRC, false, false, COMPUTE_SINGLET_PS); }},
          {"--unknown-kind", [] { guard(3, true, false, COMPUTE_QPROP_NON_FUZZED); }},
          {"--unknown-caller", [] { guard(LOCAL_SRC, true, true, 5); }},
      });
}
