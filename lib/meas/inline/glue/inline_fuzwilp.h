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
// InlineFuzzedWilsonLoopParams(xml, path)  collective: Frequency
//     (readFrequency), Param with j_decay (a direction 0..3: otherwise
//     "FUZZED_WILSON_LOOP: j_decay = N is not a direction 0..3"), tmax (0
//     or more: otherwise "FUZZED_WILSON_LOOP: tmax = N is negative"; both
//     end the job through ZAM::fatal), n_smear, sm_fact, BlkMax, BlkAccu, and
//     NamedObject/gauge_id, all required. There is no version. A text
//     exception prints "Caught Exception reading XML: " and the text and
//     ends the job through ZAM::fatal.
// InlineFuzzedWilsonLoopParams()  frequency 0, an empty id.
// write(xml, path, Param_t)  a group holding j_decay, tmax, n_smear,
//     sm_fact, BlkMax, BlkAccu; NamedObject_t and its writer are those of
//     glue_gauge_state.h (a group holding gauge_id).
// InlineFuzzedWilsonLoop::operator()(update_no, xml)  collective: copies
//     gauge_id and writes the block. It catches nothing: an unknown id or
//     an entry of another type passes to the caller; the lattice check of
//     fuzwilp ends the job with the block open.
// InlineFuzzedWilsonLoopEnv::registerAll()  registers the key
//     "FUZZED_WILSON_LOOP" once; later calls return true.
#ifndef VELTRA_INLINE_FUZWILP_H
#define VELTRA_INLINE_FUZWILP_H

#include <string>

#include "meas/inline/glue/glue_gauge_state.h"
#include "meas/inline/measurement_frame.h"
#include "zam_types.h"

namespace Veltra {

namespace InlineFuzzedWilsonLoopEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineFuzzedWilsonLoopEnv

struct InlineFuzzedWilsonLoopParams {
  InlineFuzzedWilsonLoopParams();
  InlineFuzzedWilsonLoopParams(ZAM::XMLReader& xml_in, const std::string& path);

  unsigned long frequency;

  struct Param_t {
    int j_decay;
    int tmax;
    int n_smear;
    int BlkMax;
    ZAM::Real sm_fact;
    ZAM::Real BlkAccu;
  } param;

  // gauge_id; written by the writer of glue_gauge_state.h.
  typedef GaugeStateMeasParams::NamedObject_t NamedObject_t;
  NamedObject_t named_obj;
};

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineFuzzedWilsonLoopParams::Param_t& param);

class InlineFuzzedWilsonLoop : public InlineMeasurementOf<InlineFuzzedWilsonLoopParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
