// GAUGE_INV_GAUSSIAN quark smearing (see gaus_quark_smearing.h).
#include "meas/smear/gaus_quark_smearing.h"

#include "meas/smear/gaus_smear.h"
#include "zam_layout.h"

namespace Veltra {

namespace GausQuarkSmearingEnv {

const std::string name = "GAUGE_INV_GAUSSIAN";

bool registerAll() { return registerQuarkSmearing<Params>(name); }

// A width beyond the largest extent spreads no further on the lattice, and
// its square, the factor the smearing applies, would overflow for widths
// near the largest double.
checks::Check<ZAM::Real> widthInsideTheLattice() {
  return checks::magnitudeAtMost<ZAM::Real>([] {
    const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
    int largest = 0;
    for (int mu = 0; mu < L.size(); ++mu)
      if (L[mu] > largest) largest = L[mu];
    return double(largest);
  });
}

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l = RecordLayout<Params>(name)
                                            .constant("wvf_kind", name)
                                            .member("wvf_param", &Params::wvf_param)
                                            .check(widthInsideTheLattice())
                                            .member("wvfIntPar", &Params::wvfIntPar)
                                            .member("no_smear_dir", &Params::no_smear_dir)
                                            .check(checks::atLeast(0));
  return l;
}

template <class T>
void smearQuark(const Params& p, T& quark, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  gausSmear(u, quark, p.wvf_param, p.wvfIntPar, p.no_smear_dir);
}

template void smearQuark(const Params&, ZAM::LatticePropagator&,
                         const ZAM::multi1d<ZAM::LatticeColorMatrix>&);
template void smearQuark(const Params&, ZAM::LatticeFermion&,
                         const ZAM::multi1d<ZAM::LatticeColorMatrix>&);
template void smearQuark(const Params&, ZAM::LatticeColorVector&,
                         const ZAM::multi1d<ZAM::LatticeColorMatrix>&);

}  // namespace GausQuarkSmearingEnv

}  // namespace Veltra
