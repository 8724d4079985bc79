// The static-light meson correlator.
//
// With the static quark Q from x0 (barQll_w.h) and the spin projector
// P = (1 + gamma_4) / 2 = (1 + Gamma(8)) / 2, the correlator field of a
// light propagator S is
//   K(x) = Tr[(Q(x) P) S(x)^+]
// over spin and colour, (Q P) being the spin-colour matrix with the block
// P[a][b] Q(x). K vanishes off the static quark's time line and is gauge
// invariant when S comes from x0.
//
//  staticColorSpin(Q, P)  the propagator field with spin block (a, b) equal
//      to P[a][b] Q(x): a colour-matrix field times a spin matrix.
//  Qlbar(quark, S, phases, xml, name)  writes the group name holding
//      HeavyLight: the Lt entries of the set's first momentum ordered from
//      the static quark's t0, each elem with re and im. The set's decay
//      direction must be 3 and the quark must span its slices
//      (requireStaticTime). Collective.
//  Qlbar(u, S, source, phases, xml, name)  the same with a static quark
//      built here from u and source over the set's Lt slices.
#ifndef VELTRA_MESQL_W_H
#define VELTRA_MESQL_W_H

#include <string>

#include "meas/hadron/barQll_w.h"
#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

ZAM::LatticePropagator staticColorSpin(const ZAM::LatticeColorMatrix& Q, const ZAM::SpinMatrix& P);

void Qlbar(const StaticQuark& quark, const ZAM::LatticePropagator& S, const SftMom& phases,
           ZAM::XMLWriter& xml, const std::string& name);

void Qlbar(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticePropagator& S,
           const ZAM::multi1d<int>& source, const SftMom& phases, ZAM::XMLWriter& xml,
           const std::string& name);

}  // namespace Veltra

#endif
