// The simple meson sequential sources: a pion at the source and a local
// meson with gamma matrix Gamma(gamma_sink) at the sink, from one forward
// propagator q. On the sink time slice, times the sink-momentum phase, the
// source is gamma5 Gamma(gamma_sink)^dagger gamma5 q gamma5 (the
// projection of adj(q) gamma5 Gamma(gamma_sink), hadron_seqsource.h);
// elsewhere zero.
//
// Keys and gamma_sink, in registration order: "PION-A0_1" 0,
// "PION-RHO_X_1" 1, "PION-RHO_Y_1" 2, "PION-B1_Z_1" 3, "PION-RHO_Z_1" 4,
// "PION-B1_Y_1" 5, "PION-B1_X_1" 6, "PION-PION_2" 7, "PION-A0_2" 8,
// "PION-RHO_X_2" 9, "PION-RHO_Y_2" 10, "PION-A1_Z_1" 11, "PION-RHO_Z_2" 12,
// "PION-A1_Y_1" 13, "PION-A1_X_1" 14, and "PION", "PION_1", "PION-PION_1"
// 15.
//
// Params              the record of seqsource_sink_params.h.
// SimpleMesonSeqSource(params, gamma_sink)
//   operator()(u, headers, props)  prints "Simple meson sequential source:
//     gamma_sink = N"; exactly one propagator, else "mesPionXSeqSrc: expect
//     only 1 prop" ends the job; then the source coordinate of the headers
//     (getTSrce), and the projection with the record's sink_mom, t_sink and
//     j_decay. The gauge field is not used. Collective.
//   gammaSink()       the gamma index.
// registerAll()       the first call enters the eighteen keys into
//     TheHadronSeqSourceFactory and returns the AND of the answers; later
//     calls return true.
#ifndef VELTRA_SIMPLE_MESON_SEQSOURCE_W_H
#define VELTRA_SIMPLE_MESON_SEQSOURCE_W_H

#include "meas/hadron/hadron_seqsource.h"
#include "meas/hadron/seqsource_sink_params.h"

namespace Veltra {
namespace SimpleMesonSeqSourceEnv {

typedef SeqSourceSinkParams Params;

class SimpleMesonSeqSource : public HadronSeqSource<ZAM::LatticePropagator> {
 public:
  SimpleMesonSeqSource(const Params& p, int gamma_sink);

  ZAM::LatticePropagator operator()(
      const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
      const ZAM::multi1d<ForwardProp_t>& forward_headers,
      const ZAM::multi1d<ZAM::LatticePropagator>& forward_props) const override;

  int gammaSink() const { return gamma_sink; }

 private:
  Params params;
  int gamma_sink;
};

bool registerAll();

}  // namespace SimpleMesonSeqSourceEnv
}  // namespace Veltra

#endif
