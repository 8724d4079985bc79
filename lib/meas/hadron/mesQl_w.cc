// The static-light meson correlator (see mesQl_w.h).
#include "meas/hadron/mesQl_w.h"

#include "zam.h"

namespace Veltra {

// Builds the correlator of a static quark with a light propagator. staticColorSpin widens a colour
// field to a full propagator by giving it a spin matrix, and Qlbar traces that product with
// adj(S), orders the sums from the quark's t0 and writes the first momentum. The overload taking
// gauge links only builds the quark first.
ZAM::LatticePropagator staticColorSpin(const ZAM::LatticeColorMatrix& Q, const ZAM::SpinMatrix& P) {
  // The one-value propagator with the block P[a][b] times the colour unit.
  ZAM::Propagator blocks = ZAM::zero;
  // Only colour-diagonal entries are set and the rest stay zero, so multiplying by Q yields
  // exactly P[a][b] Q(x) in block (a, b).
  for (int a = 0; a < ZAM::Ns; ++a)
    for (int b = 0; b < ZAM::Ns; ++b)
      for (int c = 0; c < ZAM::Nc; ++c) blocks.elem().elem(a, b).elem(c, c) = P.elem().elem(a, b).elem();
  ZAM::LatticePropagator QP = Q * blocks;
  return QP;
}

void Qlbar(const StaticQuark& quark, const ZAM::LatticePropagator& S, const SftMom& phases,
           ZAM::XMLWriter& xml, const std::string& name) {
  requireStaticTime("Qlbar", phases, quark);
  const ZAM::SpinMatrix one = ZAM::Real(1.0);
  const ZAM::SpinMatrix P = ZAM::Real(0.5) * (one + ZAM::Gamma(8) * one);
  const ZAM::LatticePropagator QP = staticColorSpin(quark.Q, P);
  const ZAM::LatticeComplex K = trace(QP * adj(S));
  const ZAM::multi2d<ZAM::Complex> out = fromSource(phases, K, quark.t0());

  ZAM::push(xml, name);
  writeFirstMomentum(xml, "HeavyLight", out);
  ZAM::pop(xml);
}

void Qlbar(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticePropagator& S,
           const ZAM::multi1d<int>& source, const SftMom& phases, ZAM::XMLWriter& xml,
           const std::string& name) {
  requireStaticTime("Qlbar", phases);
  Qlbar(StaticQuark(u, source, phases.numTimeSlices()), S, phases, xml, name);
}

}  // namespace Veltra
