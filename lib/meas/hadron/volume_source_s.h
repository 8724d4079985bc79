// Volume noise sources of the staggered loop estimates: one noise sample
// of a VolSrc kind over the whole lattice or one diluted part of it, with
// the dilution counters that step through the parts from sample to sample.
//
// write_out_source_type(xml, kind)  the element "Random_volume_source"
//     holding the kind's name (core/enum_io/enum_stochsrc_io.h); nothing for
//     a value outside the thirteen kinds.
// fill_volume_source(src, kind, time_extent, t, color, parity, corner,
//     mod, j_decay)  overwrites src with one sample of the kind, drawn by
//     the diluted filler of the kind (meas/sources/dilute_gauss_src_s.h;
//     z2_src and gaussian for the undiluted kinds) with the counters as
//     they stand, then advances the kind's counters and returns the weight
//     of one part:
//       Z2NOISE, GAUSSIAN                 no counter            1
//       T_DILUTE_GAUSS                    t                     1 / time_extent
//       C_DILUTE_GAUSS                    color                 1/3
//       P_DILUTE_GAUSS                    parity                1/2
//       CT_DILUTE_GAUSS                   t, then color         1 / (3 time_extent)
//       CP_DILUTE_GAUSS                   parity, then color    1/6
//       PT_DILUTE_GAUSS                   parity, then t        1 / (2 time_extent)
//       MOD_T_DILUTE_GAUSS                t                     1 / mod, 9999999 if mod does not divide time_extent
//       CORNER_DILUTE_GAUSS               corner                1/16
//       COR_DBL_T_DILUTE_GAUSS            corner, then t        1 / (16 time_extent)
//       COR_MOD_DBL_T_DILUTE_GAUSS        corner, then t        1/6, 9999999 if mod does not divide time_extent
//       C_MOD_T_DILUTE_GAUSS              t, then color         1 / (3 time_extent)
//     Ranges: t 0..time_extent-1, color 0..2, parity 0..1, corner 0..15;
//     advancing sets a counter to its value + 1, or to 0 at the end of its
//     range, and the second counter of a pair advances only when the first
//     wrapped. Fatal: a kind outside the list ("Wrong type of volume
//     source"), a MOD kind with mod below 1, time_extent below 1.
//     Collective (the global generator, the same on every node layout).
#ifndef VELTRA_VOLUME_SOURCE_S_H
#define VELTRA_VOLUME_SOURCE_S_H

#include "core/enum_io/enum_stochsrc_io.h"
#include "zam.h"

namespace Veltra {

void write_out_source_type(ZAM::XMLWriter& xml, VolSrc kind);

ZAM::Real fill_volume_source(ZAM::LatticeStaggeredFermion& src, VolSrc kind, int time_extent,
                             int* t, int* color, int* parity, int* corner, int mod,
                             int j_decay);

}  // namespace Veltra

#endif
