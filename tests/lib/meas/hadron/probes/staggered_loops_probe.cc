// Fatal paths of the staggered loop accumulators and kinds, one per mode, on
// a 4^3 x 8 lattice: each mode must print its message and end the job with
// code 1, so "probe done" on the standard output means it did not.
//   staggered_loops_probe MODE
#include "meas/hadron/staggered_loop_kinds_s.h"
#include "probe_test_util.h"
#include "stag_corr_test_util.h"

namespace {

typedef ZAM::LatticeStaggeredFermion SF;

template <class Loop>
void computeWith(Veltra::Stag_shift_option option, int time_extent = 8) {
  Loop loop(time_extent, 2, statestest::unitGauge(), option);
  SF a = gaugetest::randomField<SF>(3);
  loop.compute(a, a, 0);
}

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--shift-gi",
       [] { computeWith<Veltra::threelink_pseudoscalar_loop>(Veltra::GAUGE_INVAR); }},
      {"--shift-ngi",
       [] { computeWith<Veltra::non_local_scalar_loop>(Veltra::NON_GAUGE_INVAR); }},
      {"--shift-sngi",
       [] { computeWith<Veltra::fourlink_pseudoscalar_loop>(Veltra::SYM_NON_GAUGE_INVAR); }},
      {"--shift-5",
       [] {
         computeWith<Veltra::fourlink_pseudoscalar_loop>(static_cast<Veltra::Stag_shift_option>(5));
       }},
      {"--extent", [] { computeWith<Veltra::local_scalar_loop>(Veltra::NON_GAUGE_INVAR, 4); }},
      {"--one-sample",
       [] {
         ZAM::multi2d<ZAM::Complex> s(1, 8);
         ZAM::multi1d<ZAM::Complex> sum(8);
         ZAM::multi1d<ZAM::Real> er(8), ei(8);
         Veltra::stoch_var(sum, s, er, ei, 8, 1);
       }},
      {"--links-3",
       [] { Veltra::local_scalar_loop l(8, 2, stagcorrtest::Gauge(3), Veltra::NON_GAUGE_INVAR); }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 8}, [] {}, modes());
}
