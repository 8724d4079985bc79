// The aggregate registration of all inline measurements (see
// inline_aggregate.h).
#include "meas/inline/inline_aggregate.h"

#include "meas/inline/eig/inline_eig_aggregate.h"
#include "meas/inline/gfix/inline_gfix_aggregate.h"
#include "meas/inline/glue/inline_glue_aggregate.h"
#include "meas/inline/hadron/inline_bar3ptfn_w.h"
#include "meas/inline/hadron/inline_building_blocks_w.h"
#include "meas/inline/hadron/inline_hadron_aggregate.h"
#include "meas/inline/hadron/inline_mres_w.h"
#include "meas/inline/hadron/inline_noisy_building_blocks_w.h"
#include "meas/inline/hadron/inline_npr_vertex_w.h"
#include "meas/inline/hadron/inline_qqbar_w.h"
#include "meas/inline/hadron/inline_qqq_nucnuc_w.h"
#include "meas/inline/hadron/inline_qqq_w.h"
#include "meas/inline/hadron/inline_seqsource_w.h"
#include "meas/inline/hadron/inline_static_light_spec_w.h"
#include "meas/inline/hadron/inline_stoch_baryon_w.h"
#include "meas/inline/hadron/inline_stoch_meson_w.h"
#include "meas/inline/hadron_s/inline_staggered_hadron_aggregate.h"
#include "meas/inline/io/inline_io_aggregate.h"
#include "meas/inline/schrfun/inline_schrfun_aggregate.h"
#include "meas/inline/smear/inline_smear_aggregate.h"
#include "meas/smear/link_smearing_aggregate.h"

namespace Veltra {

namespace InlineAggregateEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  if (registered) return true;
  bool success = true;
  // Families in registration order: eigenvalues, gauge fixing, gauge
  // observables, hadrons, Schroedinger functional, smearing, named-object
  // I/O, staggered hadrons. Each is called whatever the others returned.
  // The link smearings: the source, sink and baryon-operator
  // registrations of the hadron family register them as well; they are in
  // the factory before any entry is read, for LINK_SMEAR as for those.
  success &= LinkSmearingEnv::registerAll();
  success &= InlineEigAggregateEnv::registerAll();
  success &= InlineGFixAggregateEnv::registerAll();
  success &= InlineGlueAggregateEnv::registerAll();
  success &= InlineHadronAggregateEnv::registerAll();
  success &= InlineSeqSourceEnv::registerAll();
  success &= InlineMresEnv::registerAll();
  success &= InlineBuildingBlocksEnv::registerAll();
  success &= InlineBar3ptfnEnv::registerAll();
  success &= InlineNoisyBuildingBlocksEnv::registerAll();
  success &= InlineNprVertexEnv::registerAll();
  success &= InlineQQQEnv::registerAll();
  success &= InlineStochMesonEnv::registerAll();
  success &= InlineStochBaryonEnv::registerAll();
  success &= InlineQQbarEnv::registerAll();
  success &= InlineQQQNucNucEnv::registerAll();
  success &= InlineStaticLightSpecEnv::registerAll();
  success &= InlineSchrFunAggregateEnv::registerAll();
  success &= InlineSmearAggregateEnv::registerAll();
  success &= InlineIOAggregateEnv::registerAll();
  success &= InlineStaggeredHadronAggregateEnv::registerAll();
  registered = true;
  return success;
}

}  // namespace InlineAggregateEnv

}  // namespace Veltra
