// Moving staggered fields between the corners of the unit hypercube.
//
// An offset `delta` has four entries, each 0 or 1 (entry mu = 1: one site
// along mu). Its corner index is delta[0] + 2 delta[1] + 4 delta[2] +
// 8 delta[3]. Every function below checks its offset first and ends the job
// (ZAM::fatal, status 1) when it has other than four entries ("Delta has to
// have Nd elements as opposed to N") or an entry other than 0 or 1 ("Delta
// must be made up of either zeros or ones. Element MU has value V"). None
// changes its arguments except PropIndexTodelta, which fills delta.
//
// deltaToPropIndex(delta)  the corner index of delta.
// PropIndexTodelta(src_index, delta)  delta[k] = bit k of src_index; delta
//     must already have four entries and 0 <= src_index <= 15 ("src_index
//     out of range N").
// shiftDeltaProp(delta, src[, sym])  the plain shift, no links: forward,
//     R(x) = src(x + delta); symmetric (sym true), for each direction of
//     delta in ascending order R <- (R(x + mu) + R(x - mu)) / 2, i.e. the
//     mean of src over the 2^n sign choices of the n shifted directions.
// shiftDeltaPropCov(delta, src, u, sym)  the gauge-covariant shift with the
//     links u (four directions, else fatal): the mean over the n! orders of
//     the shifted directions of the parallel transport of src from x + delta
//     to x (the first direction of an order applied first, so its link is
//     the farthest from x); with sym each step instead replaces the field by
//     the mean of its forward and backward one-link displacement. For a
//     propagator the links act on the row (sink) colour. Collective.
// The shifts are periodic and communicate, so every node calls them with
// the same offsets, flags and fields in the same order.
#ifndef VELTRA_STAG_PROP_SHIFTS_S_H
#define VELTRA_STAG_PROP_SHIFTS_S_H

#include "zam.h"

namespace Veltra {

int deltaToPropIndex(ZAM::multi1d<int>& delta);
void PropIndexTodelta(int src_index, ZAM::multi1d<int>& delta);

ZAM::LatticeStaggeredPropagator shiftDeltaProp(ZAM::multi1d<int>& delta,
                                               const ZAM::LatticeStaggeredPropagator& src);
ZAM::LatticeStaggeredPropagator shiftDeltaProp(ZAM::multi1d<int>& delta,
                                               const ZAM::LatticeStaggeredPropagator& src,
                                               bool sym);

ZAM::LatticeStaggeredPropagator shiftDeltaPropCov(ZAM::multi1d<int>& delta,
                                                  const ZAM::LatticeStaggeredPropagator& src,
                                                  ZAM::multi1d<ZAM::LatticeColorMatrix> u,
                                                  bool sym);
ZAM::LatticeStaggeredFermion shiftDeltaPropCov(ZAM::multi1d<int>& delta,
                                               const ZAM::LatticeStaggeredFermion& src,
                                               ZAM::multi1d<ZAM::LatticeColorMatrix> u, bool sym);

}  // namespace Veltra

#endif
