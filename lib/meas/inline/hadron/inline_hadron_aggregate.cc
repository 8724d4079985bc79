// The hadron measurements' registration (see inline_hadron_aggregate.h).
#include "meas/inline/hadron/inline_hadron_aggregate.h"

#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/inline/hadron/inline_apply_fermstate_w.h"
#include "meas/inline/hadron/inline_hadspec_w.h"
#include "meas/inline/hadron/inline_make_source_w.h"
#include "meas/inline/hadron/inline_mesonspec_w.h"
#include "meas/inline/hadron/inline_multi_propagator_w.h"
#include "meas/inline/hadron/inline_propagator_w.h"
#include "meas/inline/hadron/inline_qprop_vorn_w.h"
#include "meas/inline/hadron/inline_qpropadd_w.h"
#include "meas/inline/hadron/inline_sink_smear_w.h"
#include "meas/inline/hadron/inline_spectrumQll.h"

namespace Veltra {

namespace InlineHadronAggregateEnv {

namespace {
// One flag guards the whole list, so a result of false reaches only the caller of the first
// registerAll(); later calls return true. Code that must know whether a registration failed has to
// keep that first result.
bool registered = false;
}

// A new measurement joins by its header and its registerAll in this list. Kinds that one
// measurement needs for itself, such as the quark sources of MAKE_SOURCE or the spin insertions of
// MESON_SPECTRUM, are registered by that measurement's own registerAll and need no entry here.
bool registerAll() {
  // The actions first: they bring the fermion states APPLY_FERM_STATE uses.
  return registerKinds(
      registered, {WilsonTypeFermActsEnv::registerAll, InlineFermStateEnv::registerAll,
                   InlineMakeSourceEnv::registerAll, InlinePropagatorEnv::registerAll,
                   InlineMultiPropagatorEnv::registerAll, InlineMakeSourceFermEnv::registerAll,
                   InlinePropagatorFermEnv::registerAll, InlineHadSpecEnv::registerAll,
                   InlineMesonSpecEnv::registerAll, InlineSpectrumQllEnv::registerAll,
                   InlineSinkSmearEnv::registerAll, InlineQpropVORNEnv::registerAll,
                   InlineQpropAddEnv::registerAll});
}

}  // namespace InlineHadronAggregateEnv

}  // namespace Veltra
