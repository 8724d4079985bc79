// The SINK_SMEAR measurement: a stored propagator smeared at the sink by
// the smearing its Sink group names, the smeared copy stored with the
// record the spectroscopy measurements read.
//
// Entry:  <elem><Name>SINK_SMEAR</Name><Frequency>1</Frequency>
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
// InlineSinkSmearParams(xml, path)  collective: Frequency (readFrequency),
//     Param, NamedObject (gauge_id, prop_id, smeared_prop_id). A text
//     exception prints "InlineSinkSmearParams: Caught Exception reading
//     XML: " and the text and ends the job through ZAM::fatal. The default
//     record: frequency 0, an empty sink group with j_decay -1, empty ids.
//     write(xml, path) writes Param and NamedObject.
// InlineSinkSmear::operator()(update_no, xml)  collective. After the key
//     "SINK_SMEAR", each ending the job through ZAM::fatal: ": map call
//     failed: " or ": caught dynamic cast error" for the gauge field; ":
//     caught dynamic cast error" for a prop_id of another type; ": error
//     extracting prop_header: " and the text for a missing propagator, a
//     record without /Propagator/ForwardProp or /Propagator/PropSource, a
//     header that does not read, or a source header whose j_decay is not a
//     direction 0..3 (checked before it chooses the time slices); ": Caught
//     Exception creating sink: " for a smearing that cannot be made (after
//     the factory's listing for a key it does not hold); ": error message: "
//     for a smeared_prop_id already stored (": dynamic cast error" for a
//     cast failure there).
// InlineSinkSmearEnv::registerAll()  the sink smearings, then the key,
//     once.
#ifndef VELTRA_INLINE_SINK_SMEAR_W_H
#define VELTRA_INLINE_SINK_SMEAR_W_H

#include <string>

#include "io/qprop_io.h"
#include "meas/inline/measurement_frame.h"

namespace Veltra {

namespace InlineSinkSmearEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineSinkSmearEnv

struct InlineSinkSmearParams {
  InlineSinkSmearParams() {}
  InlineSinkSmearParams(ZAM::XMLReader& xml_in, const std::string& path);
  void write(ZAM::XMLWriter& xml, const std::string& path) const;

  unsigned long frequency = 0;
  PropSinkSmear_t param;
  struct NamedObject_t {
    std::string gauge_id;
    std::string prop_id;
    std::string smeared_prop_id;
  } named_obj;
};

void read(ZAM::XMLReader& xml, const std::string& path, InlineSinkSmearParams::NamedObject_t& n);
void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineSinkSmearParams::NamedObject_t& n);

class InlineSinkSmear : public InlineMeasurementOf<InlineSinkSmearParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
