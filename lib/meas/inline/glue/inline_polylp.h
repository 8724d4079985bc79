// The POLYAKOV_LOOP measurement: the Polyakov loops of a stored gauge field.
//
// Entry:  as PLAQUETTE (Name POLYAKOV_LOOP, Frequency, Param with version 2
//         and an optional GaugeState, NamedObject/gauge_id).
// Output: <PolyakovLoop><update_no>..</update_no><poly_loop> one elem per
//         direction 0..3 with re and im </poly_loop></PolyakovLoop>.
//
// InlinePolyakovLoopParams(xml, path)  the shared record of the gauge-state
//     measurements (glue_gauge_state.h); a bad version prints
//     "InlinePolyakovLoopParams::Param_t: N unsupported." and ends the job
//     through ZAM::fatal.
// InlinePolyakovLoopParams()  frequency 0, the periodic state, an empty id.
// InlinePolyakovLoop::operator()(update_no, xml)  collective: fetches
//     gauge_id from the named-object map, applies the gauge state (the
//     periodic state leaves the links as they are) and writes the block. It
//     catches nothing: an unknown id (std::string) or an object of another
//     type (std::bad_cast) passes to the caller.
// InlinePolyakovLoopEnv::registerAll()  registers the gauge states and then
//     the key "POLYAKOV_LOOP" once; later calls return true.
#ifndef VELTRA_INLINE_POLYLP_H
#define VELTRA_INLINE_POLYLP_H

#include <string>

#include "meas/inline/glue/glue_gauge_state.h"
#include "meas/inline/measurement_frame.h"

namespace Veltra {

namespace InlinePolyakovLoopEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlinePolyakovLoopEnv

struct InlinePolyakovLoopParams : GaugeStateMeasParams {
  InlinePolyakovLoopParams();
  InlinePolyakovLoopParams(ZAM::XMLReader& xml_in, const std::string& path);
};

class InlinePolyakovLoop : public InlineMeasurementOf<InlinePolyakovLoopParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
