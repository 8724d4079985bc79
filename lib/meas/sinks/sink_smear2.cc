// Sink smearing by wave-function kind (see sink_smear2.h).
#include "meas/sinks/sink_smear2.h"

#include "meas/smear/gaus_smear.h"
#include "zam_init.h"

namespace Veltra {

// Smears a propagator in place with the gauge-invariant Gaussian; the kind is checked first, so an
// unsupported one ends the job before the field changes.
void sink_smear2(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::LatticePropagator& quark,
                 WvfKind Wvf_kind, const ZAM::Real& wvf_param, int WvfIntPar, int j_decay) {
  if (Wvf_kind != WVF_KIND_GAUGE_INV_GAUSSIAN)
    ZAM::fatal("sink_smear2: Unknown gauge invariant wave function");
  gausSmear(u, quark, wvf_param, WvfIntPar, j_decay);
}

}  // namespace Veltra
