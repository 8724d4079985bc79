// The PLAQUETTE measurement: the plaquette block of a stored gauge field,
// seen through a gauge state.
//
// Entry:  <elem><Name>PLAQUETTE</Name><Frequency>1</Frequency>
//           <Param><version>2</version>[<GaugeState>...</GaugeState>]</Param>
//           <NamedObject><gauge_id>default_gauge_field</gauge_id></NamedObject>
//         </elem>
// Output: <Plaquette><update_no>..</update_no> w_plaq s_plaq t_plaq the six
//         plane_XY_plaq and link</Plaquette> (no pollp); no end lines.
//
// InlinePlaquetteParams  the declared record of the entry: Param with
//     version 2 (otherwise "InlinePlaquetteParams::Param_t: N unsupported."
//     and code 1) and an optional GaugeState group (glue_gauge_state.h),
//     NamedObject/gauge_id (required). A text exception while reading prints
//     "Caught Exception reading XML: " and the text and ends the job through
//     ZAM::fatal. A default record holds the periodic state and the default
//     gauge field's id.
// InlinePlaquette  the run: fetches gauge_id from the named-object map,
//     applies the gauge state, writes the block. A map or factory text prints
//     "PLAQUETTE: map call failed: " and the text, an object of another type
//     "PLAQUETTE: caught dynamic cast error"; both end the job through
//     ZAM::fatal before anything is written.
// InlinePlaquetteEnv::registerAll()  registers the gauge states and then
//     the key "PLAQUETTE" once; later calls return true.
#ifndef VELTRA_INLINE_PLAQUETTE_H
#define VELTRA_INLINE_PLAQUETTE_H

#include <string>

#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/named_object_ids.h"

namespace Veltra {

namespace InlinePlaquetteEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlinePlaquetteEnv

struct InlinePlaquetteParams {
  InlinePlaquetteParams();

  struct Param_t {
    GroupXML_t cgs;  // the gauge-state group
    static const RecordLayout<Param_t>& layout();
  } param;
  GaugeObject_t named_obj;

  static const RecordLayout<InlinePlaquetteParams>& layout();
};
VELTRA_RECORD_IO(InlinePlaquetteParams::Param_t)
VELTRA_RECORD_IO(InlinePlaquetteParams)

class InlinePlaquette : public InlineMeasurement<InlinePlaquetteParams> {
 public:
  static const MeasurementShape& shape();
  InlinePlaquette(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
