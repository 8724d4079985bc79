// The correlators of the residual mass (see mres_w.h).
#include "meas/hadron/mres_w.h"

#include "util/ferm/transf.h"

namespace Veltra {

// Supplies the time-slice sums behind the residual mass. applyToColumns runs the operator on one
// colour-spin column at a time and collects the results in DS, which mresCorrelators then combines
// with S; DS must therefore be filled first, from the same S.
void applyToColumns(const LinearOperator<ZAM::LatticeFermion>& Delta,
                    const ZAM::LatticePropagator& S, ZAM::LatticePropagator& DS) {
  for (int c = 0; c < ZAM::Nc; ++c)
    for (int s = 0; s < ZAM::Ns; ++s) {
      ZAM::LatticeFermion psi, chi;
      PropToFerm(S, psi, c, s);
      Delta(chi, psi, PLUS);
      FermToProp(chi, DS, c, s);
    }
}

namespace {

// Entry (t - t0) mod L holds h[t].
ZAM::multi1d<ZAM::Real> fromSource(const ZAM::multi1d<ZAM::Real>& h, int t0) {
  const int L = h.size();
  ZAM::multi1d<ZAM::Real> out(L);
  // Adding L keeps the index from going negative: L = 8, t0 = 6, t = 1 gives entry 3. This holds
  // for t0 within 0 to L - 1.
  for (int t = 0; t < L; ++t) out[(t - t0 + L) % L] = h[t];
  return out;
}

}  // namespace

MresCorrelators mresCorrelators(const ZAM::LatticePropagator& S, const ZAM::LatticePropagator& DS,
                                const SftMom& phases, int t0) {
  const ZAM::UnorderedSet& slices = phases.timeSliceSet();
  MresCorrelators c;
  c.pseudo = fromSource(ZAM::sumMulti(ZAM::localNorm2(S), slices), t0);
  c.delta = fromSource(ZAM::sumMulti(ZAM::localInnerProductReal(S, DS), slices), t0);
  c.delta_sq = fromSource(ZAM::sumMulti(ZAM::localNorm2(DS), slices), t0);
  return c;
}

}  // namespace Veltra
