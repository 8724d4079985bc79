// The gauge-covariant lattice Klein-Gordon operator: the negative covariant
// lattice Laplacian plus a mass term, with one direction left out if asked.
//
//  klein_gord(u, psi, chi, mass_sq, j_decay)   psi and chi LatticeFermion,
//      LatticeColorVector or LatticePropagator (the links act on the colour
//      index, for a propagator the row colour of every spin component):
//        chi(x) = (mass_sq + c) psi(x)
//                 - sum over mu != j_decay of [u_mu(x) psi(x + mu)
//                                             + u_mu(x - mu)^+ psi(x - mu)]
//      with c = 6 and the direction j_decay left out for 0 <= j_decay <= 3,
//      and c = 8 with all four directions for j_decay >= 4. At every site
//      the terms are formed in the order of the formula: chi = (c +
//      mass_sq) psi, then for mu = 0..3 chi = chi - (u_mu(x) psi(x + mu) +
//      (u_mu^+ psi)(x - mu)), so the values are those of the whole-lattice
//      form with two shifts per direction, bit for bit.
//      The faces of all the shifts travel together (the backward ones
//      carrying u^+ psi, formed where psi lives), then one pass over the
//      sites in order computes every site. u is used as it is (boundary
//      phases already in it); psi is not changed; psi and chi may be the
//      same field. A negative j_decay (which would mix the diagonal of the
//      three-direction operator with all four directions) prints
//      "klein_gord: Invalid value for j_decay. Should be at least 0  but is
//      N" and ends the job through ZAM::fatal.
//      Collective.
#ifndef VELTRA_KLEIN_GORD_H
#define VELTRA_KLEIN_GORD_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void klein_gord(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticeFermion& psi,
                ZAM::LatticeFermion& chi, const ZAM::Real& mass_sq, int j_decay);
void klein_gord(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticeColorVector& psi,
                ZAM::LatticeColorVector& chi, const ZAM::Real& mass_sq, int j_decay);
void klein_gord(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticePropagator& psi,
                ZAM::LatticePropagator& chi, const ZAM::Real& mass_sq, int j_decay);

}  // namespace Veltra

#endif
