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
// StagCornerShifts  the symmetric covariant shift of staggered fermions
//     (shiftDeltaPropCov with sym true, to the same bits) for a caller that
//     shifts many fields on one gauge field: its work fields stay from one
//     call to the next, so repeated shifts allocate nothing, and the shift
//     of every subset of the offset's directions, which the recursion forms
//     on its way, is handed to the caller as it is formed.
//   StagCornerShifts(u)  keeps a reference to u, which must have four
//       directions (else fatal) and outlive the object.
//   shift(delta, src, visit)  checks delta as above and returns the shift
//       of src by delta, valid until the next call (for the zero offset,
//       src itself); visit, when given, is called with (corner index,
//       shifted field) for every non-empty subset of the directions of
//       delta, the smaller subsets first and the full one last, the field
//       valid during the call only. src must not be a field that an
//       earlier call returned or visited (the work fields are reused).
//       Collective.
// The shifts are periodic and communicate, so every node calls them with
// the same offsets, flags and fields in the same order.
#ifndef VELTRA_STAG_PROP_SHIFTS_S_H
#define VELTRA_STAG_PROP_SHIFTS_S_H

#include <functional>
#include <vector>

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

class StagCornerShifts {
 public:
  typedef std::function<void(int corner, const ZAM::LatticeStaggeredFermion& shifted)> Visit;

  explicit StagCornerShifts(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);
  const ZAM::LatticeStaggeredFermion& shift(ZAM::multi1d<int>& delta,
                                            const ZAM::LatticeStaggeredFermion& src,
                                            const Visit& visit = Visit());

 private:
  const ZAM::multi1d<ZAM::LatticeColorMatrix>& u_;
  // The subsets of odd and of even size (the empty one is the source).
  std::vector<ZAM::LatticeStaggeredFermion> odd_, even_;
};

}  // namespace Veltra

#endif
