// The APPLY_GAUGE_STATE measurement: a stored gauge field passed through a
// gauge state, the state's links stored under a new id.
//
// Entry:  <elem><Name>APPLY_GAUGE_STATE</Name><Frequency>1</Frequency>
//           <Param><version>1</version>
//             <GaugeState><Name>PERIODIC_GAUGE_STATE</Name>..</GaugeState>
//           </Param>
//           <NamedObject><gauge_id>..</gauge_id>
//             <output_id>..</output_id></NamedObject>
//         </elem>
// Output: <apply_gauge_state> update_no, Input (Param with version and the
//         GaugeState group, NamedObject), Output_version (out_version 1),
//         Config_info (the input field's record XML), Observables and
//         Link_observables (the plaquette blocks before and after the
//         state) </apply_gauge_state>; no xml_file.
//
// InlineGaugeStateParams  the declared record of the entry: Param with
//     version 1 (otherwise "InlineGaugeStateParams::Param_t: N unsupported."
//     and code 1) and the required GaugeState group (read with readXMLGroup
//     under the key Name, which ends the job when it is missing),
//     NamedObject/gauge_id and output_id (both required). A text exception
//     while reading prints "Caught Exception reading XML: " and the text and
//     ends the job through ZAM::fatal. What it writes under Input reads back
//     as the same parameters. A default record holds empty strings.
// InlineGaugeState  the run (computeLinkState, glue_gauge_state.h): the
//     head of the block, the input field's record XML and plaquettes, the
//     state's plaquettes, its links stored under output_id with the file XML
//     <gauge><id>0</id></gauge> and the input's record XML. A map or
//     gauge-state failure while fetching or applying prints
//     "APPLY_GAUGE_STATE: map call failed: " and the text (an entry of
//     another kind "APPLY_GAUGE_STATE: caught dynamic cast error") and ends
//     the job with code 1; an output_id already stored passes to the
//     caller. Then the end lines of "APPLY_GAUGE_STATE".
// InlineGaugeStateEnv::registerAll()  registers the key "APPLY_GAUGE_STATE"
//     once; the gauge states it uses are registered by PLAQUETTE and
//     POLYAKOV_LOOP, which the glue aggregate registers first.
#ifndef VELTRA_INLINE_APPLY_GAUGE_STATE_H
#define VELTRA_INLINE_APPLY_GAUGE_STATE_H

#include <string>

#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/named_object_ids.h"

namespace Veltra {

namespace InlineGaugeStateEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineGaugeStateEnv

struct InlineGaugeStateParams {
  struct Param_t {
    GroupXML_t cgs;  // the gauge-state group
    static const RecordLayout<Param_t>& layout();
  } param;
  GaugeOutputObject_t named_obj;

  static const RecordLayout<InlineGaugeStateParams>& layout();
};
VELTRA_RECORD_IO(InlineGaugeStateParams::Param_t)
VELTRA_RECORD_IO(InlineGaugeStateParams)

class InlineGaugeState : public InlineMeasurement<InlineGaugeStateParams> {
 public:
  static const MeasurementShape& shape();
  InlineGaugeState(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
