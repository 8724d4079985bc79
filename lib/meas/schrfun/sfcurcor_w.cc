// The boundary-to-bulk current correlators (see sfcurcor_w.h).
#include "meas/schrfun/sfcurcor_w.h"

#include "zam.h"

namespace Veltra {

namespace {
// Entry t of the momentum-0 row of the projection of f, real part, times
// sign.
void realRow(const SftMom& phases, const ZAM::LatticeReal& f, double sign,
             ZAM::multi1d<ZAM::Real>& out) {
  const ZAM::multi2d<ZAM::Complex> hs = phases.sft(f);
  const int Lt = phases.numTimeSlices();
  out.resize(Lt);
  for (int t = 0; t < Lt; ++t) out[t] = ZAM::Real(sign) * ZAM::real(hs(0, t));
}
}  // namespace

void SFcurcor(const ZAM::LatticePropagator& quark_prop, ZAM::multi1d<ZAM::Real>& pseudo,
              ZAM::multi1d<ZAM::Real>& axial, const SftMom& phases) {
  const int j_decay = phases.decayDir();
  if (j_decay < 0 || j_decay >= ZAM::Nd)
    ZAM::fatal("SFcurcor: decay direction ", j_decay, " is not a direction 0..3");

  const ZAM::LatticeReal p = ZAM::localInnerProductReal(quark_prop, quark_prop);
  realRow(phases, p, 1.0, pseudo);

  const ZAM::LatticePropagator g_prop = ZAM::Gamma(1 << j_decay) * quark_prop;
  const ZAM::LatticeReal a = ZAM::localInnerProductReal(quark_prop, g_prop);
  realRow(phases, a, -1.0, axial);
}

}  // namespace Veltra
