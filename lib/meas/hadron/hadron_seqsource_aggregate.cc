// Registration of every kind of hadron sequential source (see
// hadron_seqsource_aggregate.h).
#include "meas/hadron/hadron_seqsource_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/hadron/deriv_meson_seqsrc_w.h"
#include "meas/hadron/photon_seqsource_w.h"
#include "meas/hadron/simple_baryon_seqsource_w.h"
#include "meas/hadron/simple_meson_seqsource_w.h"

namespace Veltra {
namespace HadronSeqSourceEnv {

namespace {
bool registered = false;
}

// The families in their order of registration.
bool registerAll() {
  return registerKinds(registered, {
                                       SimpleMesonSeqSourceEnv::registerAll,
                                       SimpleBaryonSeqSourceEnv::registerAll,
                                       DerivMesonSeqSourceEnv::registerAll,
                                       PhotonRhoSeqSourceEnv::registerAll,
                                   });
}

}  // namespace HadronSeqSourceEnv
}  // namespace Veltra
