// The FUZZED_WILSON_LOOP measurement (see inline_fuzwilp.h).
#include "meas/inline/glue/inline_fuzwilp.h"

#include <ostream>

#include "meas/glue/fuzwilp.h"
#include "zam_multi.h"
#include "zam_stdio.h"

namespace Veltra {

namespace InlineFuzzedWilsonLoopEnv {
// Runs the smeared Wilson loop computation on a stored gauge field. The layout refuses a bad
// direction or a negative time extent while the XML is read, so compute() passes the values on
// without tests of its own. The block opens at the first write and not earlier, so a failed lookup
// leaves no block behind.
const std::string name = "FUZZED_WILSON_LOOP";
bool registerAll() { return registerMeasurement<InlineFuzzedWilsonLoop>(name); }
}  // namespace InlineFuzzedWilsonLoopEnv

const RecordLayout<InlineFuzzedWilsonLoopParams::Param_t>&
InlineFuzzedWilsonLoopParams::Param_t::layout() {
  using P = Param_t;
  // The time extents of the tables: a negative count sizes nothing.
  const auto negative = [](int tmax) { return tmax < 0; };
  // For tmax = -1 the text is "FUZZED_WILSON_LOOP: tmax = -1 is negative"; tmax = 0 passes, since
  // the test is strictly below zero.
  const auto refusal = [](const std::string&, const std::string& tag, int tmax) {
    return InlineFuzzedWilsonLoopEnv::name + ": " + tag + " = " + std::to_string(tmax) +
           " is negative";
  };
  // The order of the calls matters: each check belongs to the member declared just before it.
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineFuzzedWilsonLoopParams::Param_t")
          .member("j_decay", &P::j_decay)
          .check(directionCheck(InlineFuzzedWilsonLoopEnv::name))
          .member("tmax", &P::tmax)
          .check(checks::refuse<int>(negative, refusal))
          .member("n_smear", &P::n_smear)
          .member("sm_fact", &P::sm_fact)
          .member("BlkMax", &P::BlkMax)
          .member("BlkAccu", &P::BlkAccu);
  return l;
}

const RecordLayout<InlineFuzzedWilsonLoopParams>& InlineFuzzedWilsonLoopParams::layout() {
  using P = InlineFuzzedWilsonLoopParams;
  static const RecordLayout<P> l = measurementParamsLayout<P>("InlineFuzzedWilsonLoopParams");
  return l;
}

const MeasurementShape& InlineFuzzedWilsonLoop::shape() {
  static const MeasurementShape s =
      MeasurementShape::of(InlineFuzzedWilsonLoopEnv::name, "APE_Smeared_Wilsonloop")
          .openAtFirstWrite();
  return s;
}

void InlineFuzzedWilsonLoop::compute(MeasurementRun& run) {
  // Unguarded: map failures reach the main program's handler.
  const ZAM::multi1d<ZAM::LatticeColorMatrix>& u =
      run.gaugeField(params.named_obj.gauge_id, MeasurementRun::Guard::passThrough());
  ZARIR::cout << "APE_Smeared_Wilsonloop" << std::endl;
  // BlkAccu goes before BlkMax in this call, the reverse of their order in the record.
  fuzwilp(u, params.param.j_decay, params.param.tmax, params.param.n_smear, params.param.sm_fact,
          params.param.BlkAccu, params.param.BlkMax, run.xml());
}

}  // namespace Veltra
