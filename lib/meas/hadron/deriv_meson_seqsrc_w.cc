// The derivative meson sequential sources (see deriv_meson_seqsrc_w.h).
#include "meas/hadron/deriv_meson_seqsrc_w.h"

#include "zam.h"

namespace Veltra {
namespace DerivMesonSeqSourceEnv {

using ZAM::LatticePropagator;
using ZAM::multi1d;

namespace {

bool registered = false;

// The colour indices of every spin component swapped: the full transpose
// followed by the spin transpose, which swaps the spin indices back.
LatticePropagator transposeColor(const LatticePropagator& x) {
  return transposeSpin(transpose(x));
}

// Every link complex-conjugated.
GaugeLinks conjugated(const GaugeLinks& u) {
  GaugeLinks c(u.size());
  for (int mu = 0; mu < u.size(); ++mu) c[mu] = conj(u[mu]);
  return c;
}

template <class Kind>
HadronSeqSource<LatticePropagator>* create(ZAM::XMLReader& xml, const std::string& path) {
  return new Kind(readRecord<typename Kind::Params_t>(xml, path));
}

}  // namespace

template <class Record, template <class> class Row>
LatticePropagator DerivMesonSeqSource<Record, Row>::operator()(
    const multi1d<ZAM::LatticeColorMatrix>& u, const multi1d<ForwardProp_t>& forward_headers,
    const multi1d<LatticePropagator>& forward_props) const {
  check1Args("DerivMesonSeqSource", forward_props);
  // The sink operator acts at the sink of q, so its links multiply the
  // column colour of Q = adj(q) (the sink colour of q), while its gammas
  // multiply the row spin of Q. The rows' links multiply the row colour:
  // they are applied to Q with its colour indices swapped and with conj(U),
  // which on the swapped row colour is adj(U) on the column colour; after
  // the swap back a forward step is Q(x+e) adj(U(x)) and a backward one
  // Q(x-e) U(x-e), the adjoint of the links' action on q from the left.
  // Gammas and tensor weights touch no colour index and pass the swaps.
  LatticePropagator swapped = transposeColor(adj(forward_props[0]));
  applyLeftDerivative<Row>(params, swapped, conjugated(u));
  const LatticePropagator source = transposeColor(swapped);
  const multi1d<int> t_srce = getTSrce(forward_headers);
  return project(source, t_srce, params.sink_mom, params.t_sink, params.j_decay);
}

#define VELTRA_DERIV_MESON_DEFINE(KEY, CLASS, RECORD, ROW) \
  template class DerivMesonSeqSource<RECORD, DerivQuarkDisplacementEnv::ROW>;
VELTRA_DERIV_MESON_SEQSOURCES(VELTRA_DERIV_MESON_DEFINE)
#undef VELTRA_DERIV_MESON_DEFINE

bool registerAll() {
  if (registered) return true;
  bool success = true;
#define VELTRA_DERIV_MESON_REGISTER(KEY, CLASS, RECORD, ROW) \
  success &= TheHadronSeqSourceFactory::Instance().registerObject(KEY, create<CLASS>);
  VELTRA_DERIV_MESON_SEQSOURCES(VELTRA_DERIV_MESON_REGISTER)
#undef VELTRA_DERIV_MESON_REGISTER
  registered = true;
  return success;
}

}  // namespace DerivMesonSeqSourceEnv
}  // namespace Veltra
