// Fuzzing of quark fields (see fuzz_smear.h).
#include "meas/smear/fuzz_smear.h"

#include "meas/smear/displacement.h"
#include "zam.h"

namespace Veltra {

namespace {

// Sums displaced copies of psi into psi_fuzzed, starting each from psi itself because displacement
// works in place. Writing to psi_fuzzed begins before the last read of psi, so the two must be
// different objects.
template <class F>
void fuzz(const GaugeLinks& links, const F& psi, F& psi_fuzzed, int length, int j_decay) {
  F tmp;
  bool first = true;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    if (mu == j_decay) continue;
    tmp = psi;
    displacement(links, tmp, length, mu);
    // The first term assigns, which discards the old contents of psi_fuzzed. A flag is needed
    // rather than a test of mu == 0, since j_decay 0 makes mu = 1 the first direction.
    if (first)
      psi_fuzzed = tmp;
    else
      psi_fuzzed += tmp;
    first = false;
    // Without this reset the backward displacement would start from the forward-displaced field
    // and, on unitary links, lead back to psi.
    tmp = psi;
    displacement(links, tmp, -length, mu);
    psi_fuzzed += tmp;
  }
}

}  // namespace

void fuzz_smear(const GaugeLinks& smeared_links, const ZAM::LatticeStaggeredFermion& psi,
                ZAM::LatticeStaggeredFermion& psi_fuzzed, int length, int j_decay) {
  fuzz(smeared_links, psi, psi_fuzzed, length, j_decay);
}
void fuzz_smear(const GaugeLinks& smeared_links, const ZAM::LatticeFermion& psi,
                ZAM::LatticeFermion& psi_fuzzed, int length, int j_decay) {
  fuzz(smeared_links, psi, psi_fuzzed, length, j_decay);
}
void fuzz_smear(const GaugeLinks& smeared_links, const ZAM::LatticeColorVector& psi,
                ZAM::LatticeColorVector& psi_fuzzed, int length, int j_decay) {
  fuzz(smeared_links, psi, psi_fuzzed, length, j_decay);
}
void fuzz_smear(const GaugeLinks& smeared_links, const ZAM::LatticePropagator& psi,
                ZAM::LatticePropagator& psi_fuzzed, int length, int j_decay) {
  fuzz(smeared_links, psi, psi_fuzzed, length, j_decay);
}

}  // namespace Veltra
