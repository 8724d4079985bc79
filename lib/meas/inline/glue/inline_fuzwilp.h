// The FUZZED_WILSON_LOOP measurement: Wilson loops with APE-smeared
// spatial sides of a stored gauge field.
//
// Entry:  <elem><Name>FUZZED_WILSON_LOOP</Name>[<Frequency>1</Frequency>]
//           <Param><j_decay>3</j_decay><tmax>8</tmax><n_smear>2</n_smear>
//             <sm_fact>2.5</sm_fact><BlkMax>100</BlkMax>
//             <BlkAccu>1e-5</BlkAccu></Param>
//           <NamedObject><gauge_id>..</gauge_id></NamedObject></elem>
// Output: <APE_Smeared_Wilsonloop> update_no, fuz_wlp1, fuz_wlp2
//         (fuzwilp.h) </APE_Smeared_Wilsonloop>; on ZARIR::cout
//         "APE_Smeared_Wilsonloop", the lines of fuzwilp and the timing
//         lines.
//
// InlineFuzzedWilsonLoopParams  the declared record of the entry: Param
//     with j_decay (a direction 0..3: otherwise "FUZZED_WILSON_LOOP: j_decay
//     = N is not a direction 0..3"), tmax (0 or more: otherwise
//     "FUZZED_WILSON_LOOP: tmax = N is negative"; both end the job through
//     ZAM::fatal), n_smear, sm_fact, BlkMax, BlkAccu, and
//     NamedObject/gauge_id, all required, in this order. There is no
//     version. A text exception while reading prints "Caught Exception
//     reading XML: " and the text and ends the job through ZAM::fatal. A
//     default record holds j_decay 3, zeros and an empty id.
// InlineFuzzedWilsonLoop  the run: takes the field stored under gauge_id
//     and writes the block. It catches nothing: an unknown id or an entry of
//     another type passes to the caller before anything is written; the
//     lattice check of fuzwilp ends
//     the job with the block open.
// InlineFuzzedWilsonLoopEnv::registerAll()  registers the key
//     "FUZZED_WILSON_LOOP" once; later calls return true.
#ifndef VELTRA_INLINE_FUZWILP_H
#define VELTRA_INLINE_FUZWILP_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "meas/inline/named_object_ids.h"
#include "zam_types.h"

namespace Veltra {

namespace InlineFuzzedWilsonLoopEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineFuzzedWilsonLoopEnv

struct InlineFuzzedWilsonLoopParams {
  struct Param_t {
    int j_decay = 3;
    int tmax = 0;
    int n_smear = 0;
    ZAM::Real sm_fact = ZAM::Real(0.0);
    int BlkMax = 0;
    ZAM::Real BlkAccu = ZAM::Real(0.0);
    static const RecordLayout<Param_t>& layout();
  } param;
  GaugeObject_t named_obj;

  static const RecordLayout<InlineFuzzedWilsonLoopParams>& layout();
};
VELTRA_RECORD_IO(InlineFuzzedWilsonLoopParams::Param_t)
VELTRA_RECORD_IO(InlineFuzzedWilsonLoopParams)

class InlineFuzzedWilsonLoop : public InlineMeasurement<InlineFuzzedWilsonLoopParams> {
 public:
  static const MeasurementShape& shape();
  InlineFuzzedWilsonLoop(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
