// The simple meson sequential sources (see simple_meson_seqsource_w.h).
#include "meas/hadron/simple_meson_seqsource_w.h"

#include <ostream>

#include "zam.h"

namespace Veltra {
namespace SimpleMesonSeqSourceEnv {

using ZAM::LatticePropagator;
using ZAM::multi1d;

namespace {

// Turns one forward propagator into the sink-slice source of a meson whose sink gamma matrix is
// chosen by key. registerAll() links the keys to create<N>, which reads the record and builds a
// SimpleMesonSeqSource with index N. Its operator() multiplies the adjoint propagator by two gamma
// matrices on the slice and leaves the momentum phase and the final adjoint to project().
bool registered = false;

// The creation function of one gamma index: the eighteen keys differ only
// in it.
template <int gamma_sink>
HadronSeqSource<LatticePropagator>* create(ZAM::XMLReader& xml, const std::string& path) {
  return new SimpleMesonSeqSource(readRecord<Params>(xml, path), gamma_sink);
}

}  // namespace

SimpleMesonSeqSource::SimpleMesonSeqSource(const Params& p, int gamma)
    : params(p), gamma_sink(gamma) {
  // With Ns = 4 the range is 0 to 15; since a bad index is refused here, operator() can pass
  // gamma_sink to Gamma() without a check.
  checks::require(checks::inRange(0, ZAM::Ns * ZAM::Ns - 1), "SimpleMesonSeqSource", "gamma_sink",
                  gamma_sink);
}

LatticePropagator SimpleMesonSeqSource::operator()(
    const multi1d<ZAM::LatticeColorMatrix>&, const multi1d<ForwardProp_t>& forward_headers,
    const multi1d<LatticePropagator>& forward_props) const {
  ZARIR::cout << "Simple meson sequential source: gamma_sink = " << gamma_sink << std::endl;
  // A wrong count ends the job here, unlike in the baryon kinds, which throw a text that a caller
  // can catch.
  if (forward_props.size() != 1) ZAM::fatal("mesPionXSeqSrc: expect only 1 prop");
  const multi1d<int> t_srce = getTSrce(forward_headers);

  // Only the sink slice is read by the projection, so only it is built.
  const SinkTimeSlice slice(params.j_decay, params.t_sink);
  LatticePropagator tmp;
  // Ns * Ns - 1 = 15 is gamma5. The projection takes the adjoint of tmp, Gamma(gamma_sink)^dagger
  // gamma5 q, and puts gamma5 on both sides, which gives the source stated in the header.
  tmp[slice.sites()] =
      adj(forward_props[0]) * ZAM::Gamma(ZAM::Ns * ZAM::Ns - 1) * ZAM::Gamma(gamma_sink);
  return project(tmp, t_srce, params.sink_mom, params.t_sink, params.j_decay);
}

bool registerAll() {
  // The last three keys are synonyms: all of them create index 15.
  return registerSeqSourceKinds(registered, {
                                                {"PION-A0_1", create<0>},
                                                {"PION-RHO_X_1", create<1>},
                                                {"PION-RHO_Y_1", create<2>},
                                                {"PION-B1_Z_1", create<3>},
                                                {"PION-RHO_Z_1", create<4>},
                                                {"PION-B1_Y_1", create<5>},
                                                {"PION-B1_X_1", create<6>},
                                                {"PION-PION_2", create<7>},
                                                {"PION-A0_2", create<8>},
                                                {"PION-RHO_X_2", create<9>},
                                                {"PION-RHO_Y_2", create<10>},
                                                {"PION-A1_Z_1", create<11>},
                                                {"PION-RHO_Z_2", create<12>},
                                                {"PION-A1_Y_1", create<13>},
                                                {"PION-A1_X_1", create<14>},
                                                {"PION", create<15>},
                                                {"PION_1", create<15>},
                                                {"PION-PION_1", create<15>},
                                            });
}

}  // namespace SimpleMesonSeqSourceEnv
}  // namespace Veltra
