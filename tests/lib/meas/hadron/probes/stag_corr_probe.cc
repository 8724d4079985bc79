// Fatal paths of the staggered hypercube shifts and correlators, one per
// mode, on a 4^3 x 8 lattice: each mode must print its message and end the
// job, so "probe done" on the standard output means it did not.
//   stag_corr_probe MODE
#include "meas/hadron/stag_prop_shifts_s.h"
#include "meas/hadron/staggered_local_pion_s.h"
#include "meas/hadron/staggered_pion_singlet_s.h"
#include "meas/hadron/staggered_pions_s.h"
#include "meas/hadron/staggered_scalars_s.h"
#include "meas/hadron/vector_meson_s.h"
#include "probe_test_util.h"
#include "stag_corr_test_util.h"

using namespace stagcorrtest;

namespace {

// Stands in wherever a mode needs a well-formed propagator but its values do not matter.
SP someProp() { return gaugetest::randomField<SP>(5); }

// An eight-corner correlator computed from `count` propagators.
template <class Corr>
void computeCorners(int count, int j_decay) {
  // The extent 8 matches the lattice and the links are complete, so only count or j_decay can be
  // at fault.
  Corr c(8, statestest::unitGauge(), Veltra::NON_GAUGE_INVAR);
  // Only the full set of eight is filled. For 7 or 9 the fields are left unset, which is enough
  // because the count has to be rejected before their values matter.
  ZAM::multi1d<SP> q = count == 8 ? randomCorners(6) : ZAM::multi1d<SP>(count);
  c.compute(q, j_decay);
}

// Computes with eight good corners and decay direction 3 first, so that dump has data to write.
// Source slices run from 0 to 7, and the modes try 8 and -1, then an extent of 4 on the lattice of
// 8 slices.
void dumpPions(int time_extent, int t_source) {
  Veltra::staggered_pions p(time_extent, statestest::unitGauge(), Veltra::NON_GAUGE_INVAR);
  ZAM::multi1d<SP> q = randomCorners(6);
  p.compute(q, 3);
  ZAM::XMLBufferWriter xml;
  p.dump(t_source, xml);
}

// The static table is built on the first call and lives until exit, so the reference stays valid.
// Building it runs none of the lambdas, which matters because main calls this before the lattice
// is set up.
const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--delta-size",
       [] {
         // The entries are valid zeros, so the length of 3 instead of 4 is the only error.
         ZAM::multi1d<int> d(3);
         d = 0;
         Veltra::shiftDeltaProp(d, someProp());
       }},
      {"--delta-value",
       [] {
         // An offset inside the hypercube is 0 or 1 in each direction, so the 2 is the first value
         // outside.
         ZAM::multi1d<int> d = offset(0, 2, 0, 0);
         Veltra::shiftDeltaPropCov(d, someProp(), statestest::unitGauge(), true);
       }},
      {"--index-size",
       [] {
         ZAM::multi1d<int> d(5);
         d = 0;
         Veltra::deltaToPropIndex(d);
       }},
      {"--index-16",
       [] {
         // Four directions with two values each give 16 corners, numbered 0 to 15, so 16 is one
         // past the last.
         ZAM::multi1d<int> d(4);
         Veltra::PropIndexTodelta(16, d);
       }},
      {"--index-minus-1",
       [] {
         ZAM::multi1d<int> d(4);
         Veltra::PropIndexTodelta(-1, d);
       }},
      {"--cov-links",
       [] {
         // The offset steps along a single direction, so the missing fourth link would go
         // unnoticed unless the number of links itself is checked.
         ZAM::multi1d<int> d = offset(1, 0, 0, 0);
         Veltra::shiftDeltaPropCov(d, someProp(), Gauge(3), false);
       }},
      {"--corr-links-3", [] { Veltra::staggered_pions p(8, Gauge(3), Veltra::NON_GAUGE_INVAR); }},
      {"--corr-links-5", [] { Veltra::staggered_pions p(8, Gauge(5), Veltra::GAUGE_INVAR); }},
      {"--corr-extent-0",
       [] { Veltra::staggered_pions p(0, statestest::unitGauge(), Veltra::GAUGE_INVAR); }},
      {"--shift-type-4",
       [] {
         // The cast forces a number into the option type. The corners and the decay direction are
         // good, so the option is the only thing left to reject.
         Veltra::staggered_pions p(8, statestest::unitGauge(),
                                   static_cast<Veltra::Stag_shift_option>(4));
         ZAM::multi1d<SP> q = randomCorners(6);
         p.compute(q, 3);
       }},
      {"--pions-seven", [] { computeCorners<Veltra::staggered_pions>(7, 3); }},
      {"--pions-j-decay", [] { computeCorners<Veltra::staggered_pions>(8, 0); }},
      {"--dump-source-8", [] { dumpPions(8, 8); }},
      {"--dump-source-minus-1", [] { dumpPions(8, -1); }},
      {"--dump-extent", [] { dumpPions(4, 0); }},
      {"--scalars-nine", [] { computeCorners<Veltra::staggered_scalars>(9, 3); }},
      {"--scalars-j-decay", [] { computeCorners<Veltra::staggered_scalars>(8, 2); }},
      {"--vectors-seven", [] { computeCorners<Veltra::vector_meson>(7, 3); }},
      {"--vectors-j-decay", [] { computeCorners<Veltra::vector_meson>(8, 0); }},
      {"--singlet-j-decay",
       [] {
         Veltra::staggered_pion_singlet s(8, statestest::unitGauge(), Veltra::SYM_GAUGE_INVAR);
         s.compute(someProp(), someProp(), 1);
       }},
      {"--singlet-shift-type-5",
       [] {
         Veltra::staggered_pion_singlet s(8, statestest::unitGauge(),
                                          static_cast<Veltra::Stag_shift_option>(5));
         s.compute(someProp(), someProp(), 3);
       }},
      {"--local-pion-j-decay",
       [] {
         Veltra::staggered_local_pion p(8, statestest::unitGauge(), Veltra::NON_GAUGE_INVAR);
         SP q = someProp();
         p.compute(q, q, 0);
       }},
      {"--local-pion-extent",
       [] {
         Veltra::staggered_local_pion p(4, statestest::unitGauge(), Veltra::NON_GAUGE_INVAR);
         SP q = someProp();
         p.compute(q, q, 3);
       }},
      {"--local-pion-corners",
       [] {
         Veltra::staggered_local_pion p(8, statestest::unitGauge(), Veltra::NON_GAUGE_INVAR);
         ZAM::multi1d<SP> q = randomCorners(6);
         // The class's own compute, used in the modes above, takes two propagators. The form that
         // takes an array of corners is reached through the base class, here with valid corners
         // and direction, so the refusal must come from the class itself.
         Veltra::staggered_hadron_corr& base = p;
         base.compute(q, 3);
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  // The set-up is empty because the correlators are constructed directly and no factory has to be
  // filled.
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8}, [] {}, modes());
}
