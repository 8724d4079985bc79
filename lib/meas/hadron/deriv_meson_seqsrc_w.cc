// The derivative meson sequential sources (see deriv_meson_seqsrc_w.h).
#include "meas/hadron/deriv_meson_seqsrc_w.h"

#include "zam.h"

namespace Veltra {
namespace DerivMesonSeqSourceEnv {

using ZAM::LatticePropagator;
using ZAM::multi1d;

namespace {

bool registered = false;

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
  // Q = adj(q) becomes the unprojected source in place.
  LatticePropagator source = adj(forward_props[0]);
  applyLeftDerivative<Row>(params, source, u);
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
