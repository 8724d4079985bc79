// The photon sequential sources: a photon of virtuality Q_sq and
// polarisation pol_dir (mu) at the sink of a pion three-point function,
// spread over the time slices t_sink_start..t_sink_end along j_decay and
// weighted with the photon's plane wave F(x) = exp(+i p.x) exp(omega t),
// p_j = 2 pi sink_mom_j / L_j over the directions other than j_decay (no
// source offset), omega = sqrt(c_sq / xi^2 p.p - Q_sq), t the absolute
// coordinate along j_decay. From one forward propagator q, with
// Gamma_mu = Gamma(2^mu) and W the window:
//  "PION-PHOTON" (PhotonRhoSeqSource):
//    S = W F gamma5 (adj(q) gamma5 Gamma_mu)^dagger gamma5
//  "PION-POINT_SPLIT_PHOTON" (PointSplitPhotonRhoSeqSource):
//    S = W F [(1 - Gamma_mu)/2 U_mu(x) q(x + mu) - g (1 + Gamma_mu)/2
//        U_mu(x - mu)^dagger q(x - mu)] gamma5,
//    g = exp(-omega) when mu = j_decay, else exp(-i 2 pi n / L_mu) with n
//    the component of sink_mom along mu (the weight of the site x - mu).
// Neither uses the forward headers; "PION-PHOTON" does not use the gauge
// field either.
//
// Params  pol_dir (-1), t_sink_start, t_sink_end (-1), Q_sq (0), c_sq (1),
//   xi (1), sink_mom (three zeros), j_decay (-1), t_sink (-1, written,
//   never read).
//   read: version (1 only, else "Params: parameter version V
//     unsupported."), Q_sq, c_sq, xi (finite), pol_dir, j_decay, sink_mom
//     (exactly 3 entries), t_sink_start, t_sink_end; all required, a
//     missing one the reader's text, other refusals the end of the job.
//   write: version 1, Q_sq, c_sq, xi, pol_dir, j_decay, t_sink_start,
//     t_sink_end, t_sink, sink_mom.
// Call operators (u, headers, props): print the banner ("Photon sequential
//   source " or "Point split photon sequential source "); then, each ending
//   the job with code 1: not exactly one propagator ("operator(): expect
//   only 1 prop"), j_decay outside 0..3 ("operator(): j_decay out of
//   bounds: j_decay = N"), pol_dir outside 0..3 (the same form), and a
//   radicand of omega that is negative or not finite ("operator(): the
//   photon energy has no real value: c_sq / xi^2 p^2 - Q_sq = R"); then
//   "operator(): omega= W" on the standard output and the source, computed
//   on the window's sites only. Collective.
// registerAll()  the first call enters "PION-PHOTON" and
//   "PION-POINT_SPLIT_PHOTON" into TheHadronSeqSourceFactory and returns
//   the AND of the answers; later calls return true.
#ifndef VELTRA_PHOTON_SEQSOURCE_W_H
#define VELTRA_PHOTON_SEQSOURCE_W_H

#include "core/param_record.h"
#include "meas/hadron/hadron_seqsource.h"
#include "zam_types.h"

namespace Veltra {
namespace PhotonRhoSeqSourceEnv {

struct Params {
  Params();

  int pol_dir = -1;
  int t_sink_start = -1;
  int t_sink_end = -1;
  ZAM::Real Q_sq = 0;
  ZAM::Real c_sq = 1;
  ZAM::Real xi = 1;
  ZAM::multi1d<int> sink_mom;
  int j_decay = -1;
  int t_sink = -1;
  static const RecordLayout<Params>& layout();
};
VELTRA_RECORD_IO(Params)

// What both kinds share: the record, the checks, omega, the plane wave on
// the window; each kind gives its banner and its current.
class PhotonSeqSourceBase : public HadronSeqSource<ZAM::LatticePropagator> {
 public:
  explicit PhotonSeqSourceBase(const Params& p) : params(p) {}
  ZAM::LatticePropagator operator()(
      const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
      const ZAM::multi1d<ForwardProp_t>& forward_headers,
      const ZAM::multi1d<ZAM::LatticePropagator>& forward_props) const override;

 protected:
  virtual const char* banner() const = 0;
  // S on the window's sites: the current of q times the plane wave F; g
  // is the weight of the site x - mu relative to that of x.
  virtual void insert(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                      const ZAM::LatticePropagator& q, const ZAM::LatticeComplex& F,
                      const ZAM::Complex& g, const ZAM::UnorderedSubset& window,
                      ZAM::LatticePropagator& S) const = 0;

  Params params;
};

#define VELTRA_PHOTON_KIND(NAME)                                                                 \
  class NAME : public PhotonSeqSourceBase {                                                      \
   public:                                                                                       \
    using PhotonSeqSourceBase::PhotonSeqSourceBase;                                              \
                                                                                                 \
   protected:                                                                                    \
    const char* banner() const override;                                                         \
    void insert(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticePropagator& q, \
                const ZAM::LatticeComplex& F, const ZAM::Complex& g,                             \
                const ZAM::UnorderedSubset& window, ZAM::LatticePropagator& S) const override;   \
  };
VELTRA_PHOTON_KIND(PhotonRhoSeqSource)
VELTRA_PHOTON_KIND(PointSplitPhotonRhoSeqSource)
#undef VELTRA_PHOTON_KIND

bool registerAll();

}  // namespace PhotonRhoSeqSourceEnv
}  // namespace Veltra

#endif
