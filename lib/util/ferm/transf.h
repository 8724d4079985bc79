// Transfers between field types: colour vectors into spinors, and the
// columns of propagators to and from fermion fields.
//
// The column (c, s) of a propagator P (spin row j, spin column k, colour
// row i, colour column c) is the spinor psi(j; i) = P(j, s; i, c). Every
// transfer acts on all sites of the node, changes only what its table line
// says, and communicates nothing. Colour indices must lie in 0..2 and spin
// indices in 0..3 (not checked).
//
//  CvToFerm(a, b)       single precision, staggered b: b(0; i) = a(i).
//  CvToFerm(a, b, s)    single precision: b(s; i) = a(i), other spins kept.
//  CvToFerm(a, b)       double precision, four-spin b: b(0; i) = a(i),
//                       spins 1..3 kept.
//  CvToFerm(a, b, s)    double precision: b(s; i) = a(i), other spins kept.
//  PropToFerm(P, psi, c, s)  psi = column (c, s) of P (psi overwritten).
//  FermToProp(psi, P, c, s)  column (c, s) of P = psi; the rest of P kept.
//  PropToFerm(P, chi, c)     staggered: chi(0; i) = P(0, 0; i, c).
//  FermToProp(chi, P, c)     staggered: P(0, 0; i, c) = chi(0; i).
// PropToFerm and FermToProp exist in single and double precision, source
// and destination of the same precision.
#ifndef VELTRA_TRANSF_H
#define VELTRA_TRANSF_H

#include "zam_types.h"

namespace Veltra {

void CvToFerm(const ZAM::LatticeColorVectorF& a, ZAM::LatticeStaggeredFermionF& b);
void CvToFerm(const ZAM::LatticeColorVectorF& a, ZAM::LatticeFermionF& b, int spin_index);
void CvToFerm(const ZAM::LatticeColorVector& a, ZAM::LatticeFermion& b);
void CvToFerm(const ZAM::LatticeColorVector& a, ZAM::LatticeFermion& b, int spin_index);

void PropToFerm(const ZAM::LatticePropagatorF& P, ZAM::LatticeFermionF& psi, int color_index,
                int spin_index);
void PropToFerm(const ZAM::LatticePropagator& P, ZAM::LatticeFermion& psi, int color_index,
                int spin_index);
void FermToProp(const ZAM::LatticeFermionF& psi, ZAM::LatticePropagatorF& P, int color_index,
                int spin_index);
void FermToProp(const ZAM::LatticeFermion& psi, ZAM::LatticePropagator& P, int color_index,
                int spin_index);

void PropToFerm(const ZAM::LatticeStaggeredPropagatorF& P, ZAM::LatticeStaggeredFermionF& chi,
                int color_index);
void PropToFerm(const ZAM::LatticeStaggeredPropagator& P, ZAM::LatticeStaggeredFermion& chi,
                int color_index);
void FermToProp(const ZAM::LatticeStaggeredFermionF& chi, ZAM::LatticeStaggeredPropagatorF& P,
                int color_index);
void FermToProp(const ZAM::LatticeStaggeredFermion& chi, ZAM::LatticeStaggeredPropagator& P,
                int color_index);

}  // namespace Veltra

#endif
