// Sink smearing of propagators chosen by a wave-function kind instead of a
// factory group, for the measurements that read a kind, a width and an
// iteration count of their own.
//
//  sink_smear2(u, quark, kind, width, iterations, j_decay)  for kind
//      GAUGE_INV_GAUSSIAN: gausSmear(u, quark, width, iterations, j_decay),
//      j_decay being the direction left out. Any other kind (GAUSSIAN,
//      EXPONENTIAL, WUPPERTAL, JACOBI) prints "sink_smear2: Unknown gauge
//      invariant wave function" and ends the job through ZAM::fatal, the
//      propagator untouched. Collective.
#ifndef VELTRA_SINK_SMEAR2_H
#define VELTRA_SINK_SMEAR2_H

#include "core/enum_io/enum_wvfkind_io.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void sink_smear2(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::LatticePropagator& quark,
                 WvfKind Wvf_kind, const ZAM::Real& wvf_param, int WvfIntPar, int j_decay);

}  // namespace Veltra

#endif
