// The momentum volume source (see mom_source_const.h).
#include "meas/sources/mom_source_const.h"

#include <cmath>

#include "core/veltra_constants.h"
#include "meas/smear/smearing_groups.h"
#include "util/ferm/transf.h"
#include "util/ft/sftmom.h"
#include "zam.h"

namespace Veltra {

namespace MomWallQuarkSourceConstEnv {

// Builds a volume propagator source from a cosine in time and an averaged spatial phase. The
// record is limited to momenta inside the zone when read; makeSource then splits mom into its
// t_dir part, which becomes a real factor per site, and its spatial part, which selects one
// momentum class of SftMom. Both factors multiply a constant unit column for each colour and spin
// before it is stored in the propagator.
const std::string name = "MOMENTUM_VOLUME_SOURCE";

bool registerAll() { return registerSourceConstruction<ZAM::LatticePropagator, Params>(name); }

namespace {

// Each component within -L/2..L/2 of its direction: a larger one names a
// momentum of the zone again, and the set of momenta the source builds
// grows with the cube of the spatial length.
checks::Check<ZAM::multi1d<int>> momentumInsideTheZone() {
  // An empty string means accepted, and the first refusal ends the loop. With L = 16 the range is
  // -8..8, both ends included; an odd L = 5 gives -2..2. The loop is bounded by both lengths, so
  // neither array is read past its end.
  return [](const std::string& record, const std::string& tag,
            const ZAM::multi1d<int>& mom) -> std::string {
    const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
    for (int mu = 0; mu < mom.size() && mu < L.size(); ++mu) {
      const int half = L[mu] / 2;
      std::string refusal = checks::inRange(-half, half)(record, tag + "[" + std::to_string(mu) + "]", mom[mu]);
      if (!refusal.empty()) return refusal;
    }
    return std::string();
  };
}

}  // namespace

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l = RecordLayout<Params>(name)
                                            .version(paramsVersions({1}, 1))
                                            .member("t_dir", &Params::t_dir)
                                            .check(checks::direction())
                                            .member("mom", &Params::mom)
                                            .check(checks::size(ZAM::Nd))
                                            .check(momentumInsideTheZone());
  return l;
}

ZAM::LatticePropagator makeSource(const Params& params,
                                  const ZAM::multi1d<ZAM::LatticeColorMatrix>&) {
  ZARIR::cout << "MomWall source" << std::endl;

  // The spatial momentum, its squared length and its class.
  ZAM::multi1d<int> p(ZAM::Nd - 1);
  // p2 is the cutoff handed to SftMom, so it must be summed over the whole spatial part first: mom
  // = (1, 0, -1, 2) with t_dir = 3 gives p2 = 2.
  int p2 = 0;
  for (int mu = 0, j = 0; mu < ZAM::Nd; ++mu) {
    if (mu == params.t_dir) continue;
    p[j] = params.mom[mu];
    p2 += p[j] * p[j];
    ++j;
  }
  const SftMom phases(p2, true, params.t_dir);
  // Both p and the listed momenta go through canonicalOrder; without that, the entry by entry
  // comparison below would miss a class listed under another order or sign.
  p = phases.canonicalOrder(p);

  // Phase advance per time step: a component of 1 on a length of 8 gives pi / 4, so the factor is
  // -1 at x = 4. A zero component makes the factor 1 everywhere.
  const double theta = twopi * params.mom[params.t_dir] / ZAM::Layout::lattSize()[params.t_dir];
  ZAM::LatticeReal time_factor;
  int x[ZAM::Nd];
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
    time_factor.elem(i).elem().elem().elem() = std::cos(theta * x[params.t_dir]);
  }

  ZAM::LatticePropagator result;
  for (int c = 0; c < ZAM::Nc; ++c)
    for (int s = 0; s < ZAM::Ns; ++s) {
      ZAM::LatticeFermion::Subtype_t unit;
      // Clears the other components, since only one is set next.
      zero_rep(unit);
      unit.elem(s).elem(c) = ZAM::RComplex<double>(1.0, 0.0);
      ZAM::LatticeFermion column;
      for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) column.elem(i) = unit;
      column = time_factor * column;
      // Multiplies in place, which relies on the wanted class appearing once in the list;
      // averaging over equivalent momenta gives one entry per class.
      for (int m = 0; m < phases.numMomenta(); ++m) {
        const ZAM::multi1d<int> q = phases.canonicalOrder(phases.momentum(m));
        bool same = true;
        for (int j = 0; j < q.size(); ++j) same = same && q[j] == p[j];
        if (same) column = phases[m] * column;
      }
      FermToProp(column, result, c, s);
    }
  return result;
}

}  // namespace MomWallQuarkSourceConstEnv

}  // namespace Veltra
