// The correlators of the residual mass of a chiral action: a propagator S,
// the action's chiral-symmetry-breaking operator Delta applied to it, and
// their time-slice sums.
//
// applyToColumns(Delta, S, DS)  column (c, s) of DS = Delta (PLUS) applied
//   to column (c, s) of S, for all twelve columns (colour outermost), so
//   every entry of DS is written. Collective (Delta's applications).
// mresCorrelators(S, DS, phases, t0)  over the time slices of phases (its
//   decay direction, L slices), entry (t - t0) mod L of each array holding
//   slice t, so entry 0 is the source slice t0 (0 <= t0 < L, which the
//   caller ensures):
//    pseudo    the sums of tr(S^dag S), the pseudoscalar correlator;
//    delta     the real parts of the sums of tr(S^dag DS);
//    delta_sq  the real parts of the sums of tr(DS^dag DS).
//   Collective (global sums).
// The residual mass of the action is the ratio of delta to pseudo away
// from the source.
#ifndef VELTRA_MRES_W_H
#define VELTRA_MRES_W_H

#include "actions/ferm/linop/linearop.h"
#include "util/ft/sftmom.h"
#include "zam.h"

namespace Veltra {

void applyToColumns(const LinearOperator<ZAM::LatticeFermion>& Delta,
                    const ZAM::LatticePropagator& S, ZAM::LatticePropagator& DS);

struct MresCorrelators {
  ZAM::multi1d<ZAM::Real> pseudo;
  ZAM::multi1d<ZAM::Real> delta;
  ZAM::multi1d<ZAM::Real> delta_sq;
};

MresCorrelators mresCorrelators(const ZAM::LatticePropagator& S, const ZAM::LatticePropagator& DS,
                                const SftMom& phases, int t0);

}  // namespace Veltra

#endif
