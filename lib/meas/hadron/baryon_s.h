// The staggered nucleon contraction: three one-spin quark propagators
// tied with two colour epsilon tensors, summed over the sites of each time
// slice whose spatial coordinates are all even, and ordered from the
// source time slice.
//
// The tensor eps used here is the negative of the Levi-Civita symbol
// (eps(0,1,2) = -1); every contraction uses it in pairs, so the sign
// cancels.
//
//  lower_contract(G, M1, M2, M3, i1..i6, s1, s2)
//      G += s1 s2 M3(i1,i2) (M1(i3,i4) M2(i5,i6)) at every site when s1 s2
//      is +1 or -1; any other product leaves G as it was.
//  baryon_s(q1, q2, q3, barprop, t_srce, j_decay, bc_spec)
//      G(x) = sum over the 36 non-zero eps(a,b,c) eps(a',b',c') of the six
//      assignments of the source colours to the quarks, each with its
//      permutation sign, of Q3(c',.) Q1(b',.) Q2(a',.) (Q the colour matrix
//      of the propagator, row the sink colour); three equal propagators
//      give 36 det Q. Sums G over the sites of each slice along j_decay
//      whose other coordinates are all even, h(t), and writes h(t) to
//      barprop[(t - t0 + Lt) mod Lt], t0 = t_srce[j_decay], Lt the lattice
//      extent along j_decay; with bc_spec < 0 the slices before t0 change
//      sign. barprop is resized to Lt entries. Prints "Number of Wick
//      contractions 36" on the standard output of every node and "Baryon_s
//      took S secs" on the primary node.
//  baryon_s(q, barprop, t_srce, j_decay, bc_spec)
//      the same with G = det Q, summed over every site of the slice;
//      prints nothing.
//  baryon_local_s(q, barprop, t_srce, j_decay, bc_spec)
//      G = det Q summed over the sites with even spatial coordinates.
// Requires j_decay a direction, t_srce of Nd entries and t0 inside
// 0..Lt-1: anything else ends the job through ZAM::fatal naming the value.
// Collective (the slice sums are global).
#ifndef VELTRA_BARYON_S_H
#define VELTRA_BARYON_S_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void lower_contract(ZAM::LatticeComplex& G, const ZAM::LatticeColorMatrix& M1,
                    const ZAM::LatticeColorMatrix& M2, const ZAM::LatticeColorMatrix& M3, int i1,
                    int i2, int i3, int i4, int i5, int i6, int s1, int s2);

void baryon_s(const ZAM::LatticeStaggeredPropagator& quark_propagator_1,
              const ZAM::LatticeStaggeredPropagator& quark_propagator_2,
              const ZAM::LatticeStaggeredPropagator& quark_propagator_3,
              ZAM::multi1d<ZAM::Complex>& barprop, const ZAM::multi1d<int>& t_srce, int j_decay,
              int bc_spec);
void baryon_s(const ZAM::LatticeStaggeredPropagator& quark_propagator,
              ZAM::multi1d<ZAM::Complex>& barprop, const ZAM::multi1d<int>& t_srce, int j_decay,
              int bc_spec);
void baryon_local_s(const ZAM::LatticeStaggeredPropagator& quark_propagator,
                    ZAM::multi1d<ZAM::Complex>& barprop, const ZAM::multi1d<int>& t_srce,
                    int j_decay, int bc_spec);

}  // namespace Veltra

#endif
