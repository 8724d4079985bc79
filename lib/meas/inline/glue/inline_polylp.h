// The POLYAKOV_LOOP measurement: the Polyakov loops of a stored gauge field.
//
// Entry:  as PLAQUETTE (Name POLYAKOV_LOOP, Frequency, Param with version 2
//         and an optional GaugeState, NamedObject/gauge_id).
// Output: <PolyakovLoop><update_no>..</update_no><poly_loop> one elem per
//         direction 0..3 with re and im </poly_loop></PolyakovLoop>; no end
//         lines.
//
// InlinePolyakovLoopParams  the declared record of the entry, that of
//     PLAQUETTE with "InlinePolyakovLoopParams::Param_t: N unsupported." for
//     a bad version. A default record holds the periodic state and an empty
//     id.
// InlinePolyakovLoop  the run: fetches gauge_id from the named-object map,
//     applies the gauge state (the periodic state leaves the links as they
//     are) and writes the block. It catches nothing: an unknown id
//     (std::string) or an object of another type (std::bad_cast) passes to
//     the caller before anything is written, and so do the failures of the
//     gauge state.
// InlinePolyakovLoopEnv::registerAll()  registers the gauge states and then
//     the key "POLYAKOV_LOOP" once; later calls return true.
#ifndef VELTRA_INLINE_POLYLP_H
#define VELTRA_INLINE_POLYLP_H

#include <string>

#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/named_object_ids.h"

namespace Veltra {

namespace InlinePolyakovLoopEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlinePolyakovLoopEnv

struct InlinePolyakovLoopParams {
  InlinePolyakovLoopParams();

  struct Param_t {
    GroupXML_t cgs;  // the gauge-state group
    static const RecordLayout<Param_t>& layout();
  } param;
  GaugeObject_t named_obj;

  static const RecordLayout<InlinePolyakovLoopParams>& layout();
};
VELTRA_RECORD_IO(InlinePolyakovLoopParams::Param_t)
VELTRA_RECORD_IO(InlinePolyakovLoopParams)

class InlinePolyakovLoop : public InlineMeasurement<InlinePolyakovLoopParams> {
 public:
  static const MeasurementShape& shape();
  InlinePolyakovLoop(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
