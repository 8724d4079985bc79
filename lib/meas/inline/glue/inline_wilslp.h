// The WILSLP measurement: the Wilson-loop tables of a stored gauge field,
// seen through a gauge state.
//
// Entry:  <elem><Name>WILSLP</Name><Frequency>1</Frequency>
//           <Param><version>3</version>[<GaugeState>...</GaugeState>]
//             <kind>7</kind><j_decay>3</j_decay><t_dir>3</t_dir></Param>
//           <NamedObject><gauge_id>..</gauge_id></NamedObject></elem>
// Output: <WilsonLoop> update_no, decay_dir (j_decay), t_dir, then the
//         groups wils_loop1, wils_loop2, wils_loop3 that kind selects
//         (wilslp.h) </WilsonLoop>, and the timing lines.
//
// InlineWilsonLoopParams  the declared record of the entry (the Frequency,
//     required unlike most measurements, is the skeleton's): Param with
//     version 3 (otherwise "InlineWilsonLoopParams::Param_t: N
//     unsupported.", code 1), kind, j_decay (a direction 0..3: otherwise
//     "WILSLP: j_decay = N is not a direction 0..3", code 1), t_dir and an
//     optional GaugeState group (glue_gauge_state.h; the periodic state
//     without it), written in this order; NamedObject/gauge_id. A text
//     exception while reading prints "Caught Exception reading XML: " and
//     the text and ends the job through ZAM::fatal. A default record holds
//     zeros, the periodic state and an empty id.
// InlineWilsonLoop  the run: fetches gauge_id and applies the gauge state;
//     a map or factory text prints "WILSLP: caught error: " and the text, an
//     object of another type "WILSLP: caught dynamic cast error", both
//     ending the job through ZAM::fatal before anything is written. Then the
//     block; the fatal errors of wilslp end the job with the block open.
// InlineWilsonLoopEnv::registerAll()  registers the gauge states and then
//     the key "WILSLP" once; later calls return true.
#ifndef VELTRA_INLINE_WILSLP_H
#define VELTRA_INLINE_WILSLP_H

#include <string>

#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/named_object_ids.h"

namespace Veltra {

namespace InlineWilsonLoopEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineWilsonLoopEnv

struct InlineWilsonLoopParams {
  InlineWilsonLoopParams();

  struct Param_t {
    int kind = 0;
    int j_decay = 0;
    int t_dir = 0;
    GroupXML_t cgs;  // the gauge-state group
    static const RecordLayout<Param_t>& layout();
  } param;
  GaugeObject_t named_obj;

  static const RecordLayout<InlineWilsonLoopParams>& layout();
};
VELTRA_RECORD_IO(InlineWilsonLoopParams::Param_t)
VELTRA_RECORD_IO(InlineWilsonLoopParams)

class InlineWilsonLoop : public InlineMeasurement<InlineWilsonLoopParams> {
 public:
  static const MeasurementShape& shape();
  InlineWilsonLoop(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
