// Gauge-invariant gaussian smearing of quark fields.
//
//  gausSmear(u, chi, width, iterations, j_decay)   chi a LatticePropagator,
//      LatticeFermion or LatticeColorVector, smeared in place:
//        chi <- (1 + w^2 Delta / (4 N))^N chi
//      with w the width, N the iteration count and Delta the gauge-covariant
//      lattice Laplacian over the directions other than j_decay (all four
//      for j_decay >= 4), which tends to exp(w^2 Delta / 4) chi as N grows.
//      Each iteration is the two steps t = a chi, a = -w^2 / (4 N), and chi
//      = klein_gord(t) with mass term 1 / a (see klein_gord.h): one stencil
//      pass. One temporary field serves all iterations.
//      N <= 0 and a width of 0 leave chi unchanged (the two-step form would
//      divide by zero for w = 0). A negative j_decay ends the job in
//      klein_gord. Collective.
#ifndef VELTRA_GAUS_SMEAR_H
#define VELTRA_GAUS_SMEAR_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void gausSmear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::LatticePropagator& chi,
               const ZAM::Real& width, int ItrGaus, int j_decay);
void gausSmear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::LatticeFermion& chi,
               const ZAM::Real& width, int ItrGaus, int j_decay);
void gausSmear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::LatticeColorVector& chi,
               const ZAM::Real& width, int ItrGaus, int j_decay);

}  // namespace Veltra

#endif
