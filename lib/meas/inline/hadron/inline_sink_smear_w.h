// The SINK_SMEAR measurement: a stored propagator smeared at the sink by
// the smearing its Sink group names, the smeared copy stored with the
// record the spectroscopy measurements read.
//
// Entry:  <elem><Name>SINK_SMEAR</Name>[<Frequency>1</Frequency>]
//           <Param> a sink header (PropSinkSmear_t, versions 4 and 5)</Param>
//           <NamedObject><gauge_id/><prop_id/><smeared_prop_id/>
//           </NamedObject></elem>  (no xml_file)
// Output: <sink_smear> update_no, Input, Config_info, Observables,
//         Forward_prop_correlator (forward_prop_corr), PropSource,
//         ForwardProp, PropSink, SinkSmearedProp_correlator
//         (sink_smeared_prop_corr) </sink_smear>; the correlators along the
//         decay direction of the propagator's source header.
// Stored:  smeared_prop_id, a LatticePropagator, with the file XML
//         <sink_smear><id>0</id></sink_smear> and the record XML
//         <SinkSmear> PropSink (version 5), ForwardProp (version 9),
//         PropSource (version 6), Config_info </SinkSmear>; the headers are
//         written again in their current versions. The stored propagator
//         under prop_id is not changed.
//
// InlineSinkSmearParams  the declared record of the entry: Param,
//     NamedObject (gauge_id, prop_id, smeared_prop_id), all required. A
//     sink j_decay outside 0..3 prints "PropSinkSmear: Invalid value for
//     j_decay. Should be between 0 and 3  but is N" and ends the job
//     through ZAM::fatal (code 1). A text exception while reading prints "InlineSinkSmearParams: Caught
//     Exception reading XML: " and the text and ends the job through
//     ZAM::fatal.
// InlineSinkSmear  the run, collective. After the key "SINK_SMEAR", each
//     ending the job through ZAM::fatal: ": map call failed: " or ": caught
//     dynamic cast error" for the gauge field; ": caught dynamic cast
//     error" for a prop_id of another type; ": error extracting
//     prop_header: " and the text for a missing propagator, a record
//     without /Propagator/ForwardProp or /Propagator/PropSource, a header
//     that does not read, or a source header whose j_decay is not a
//     direction 0..3 (checked before it chooses the time slices); ": Caught
//     Exception creating sink: " for a smearing that cannot be made (after
//     the factory's listing for a key it does not hold); ": error message:
//     " for a smeared_prop_id already stored (": dynamic cast error" for a
//     cast failure there).
// InlineSinkSmearEnv::registerAll()  the sink smearings, then the key,
//     once; later calls return true.
#ifndef VELTRA_INLINE_SINK_SMEAR_W_H
#define VELTRA_INLINE_SINK_SMEAR_W_H

#include <string>

#include "io/qprop_io.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineSinkSmearEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineSinkSmearEnv

struct InlineSinkSmearParams {
  PropSinkSmear_t param;
  struct NamedObject_t {
    std::string gauge_id;
    std::string prop_id;
    std::string smeared_prop_id;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;

  static const RecordLayout<InlineSinkSmearParams>& layout();
};
VELTRA_RECORD_IO(InlineSinkSmearParams)

class InlineSinkSmear : public InlineMeasurement<InlineSinkSmearParams> {
 public:
  static const MeasurementShape& shape();
  InlineSinkSmear(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
