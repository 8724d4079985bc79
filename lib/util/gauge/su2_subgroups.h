// SU(2) subgroups of SU(3): extracting the four real SU(2) coefficients of
// one 2x2 block of a colour-matrix field and embedding four coefficients
// back as an SU(3) field.
//
// Subgroup index 0, 1, 2 names the colour pair (i1, i2) = (0, 1), (1, 2),
// (0, 2): pairs by increasing distance i2 - i1, then by increasing i1. The
// coefficients a0..a3 stand for the block a0 1 + i (a1 s1 + a2 s2 + a3 s3),
// s_k the Pauli matrices:
//     row i1: ( a0 + i a3,   a2 + i a1 )
//     row i2: ( -a2 + i a1,  a0 - i a3 )
// Every operation works on the sites of the subset only; other sites of the
// output keep their values. No communication.
//
//  su2Extract(r, m, index, s)  r must hold four allocated LatticeReal
//      fields; on s, with V = m:
//        r0 = Re V(i1,i1) + Re V(i2,i2)    r1 = Im V(i1,i2) + Im V(i2,i1)
//        r2 = Re V(i1,i2) - Re V(i2,i1)    r3 = Im V(i1,i1) - Im V(i2,i2)
//      (twice the block's part in the span of 1, i s1, i s2, i s3). An r of
//      another size ends the job through ZAM::fatal with "su2Extract: return
//      result invalid size".
//  sunFill(x, a, index, s)  on s: x = 1, then the block of a (four fields)
//      written into rows and columns i1, i2.
// A subgroup index outside 0..2 ends the job through ZAM_error_exit with
// "Trouble with SU2 subgroup index".
#ifndef VELTRA_SU2_SUBGROUPS_H
#define VELTRA_SU2_SUBGROUPS_H

#include "zam_multi.h"
#include "zam_subset.h"
#include "zam_types.h"

namespace Veltra {

void su2Extract(ZAM::multi1d<ZAM::LatticeReal>& r, const ZAM::LatticeColorMatrix& m, int index,
                const ZAM::OrderedSubset& s);
void su2Extract(ZAM::multi1d<ZAM::LatticeReal>& r, const ZAM::LatticeColorMatrix& m, int index,
                const ZAM::UnorderedSubset& s);

void sunFill(ZAM::LatticeColorMatrix& x, const ZAM::multi1d<ZAM::LatticeReal>& a, int index,
             const ZAM::OrderedSubset& s);
void sunFill(ZAM::LatticeColorMatrix& x, const ZAM::multi1d<ZAM::LatticeReal>& a, int index,
             const ZAM::UnorderedSubset& s);

}  // namespace Veltra

#endif
