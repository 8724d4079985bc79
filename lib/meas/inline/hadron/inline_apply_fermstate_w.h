// The APPLY_FERM_STATE measurement: a stored gauge field passed through a
// fermion state, the links the state's fermions see stored as a new gauge
// field.
//
// Entry:  <elem><Name>APPLY_FERM_STATE</Name><Frequency>1</Frequency>
//           <Param><version>1</version>
//             <FermState><Name>SIMPLE_FERM_STATE</Name>..</FermState>
//           </Param>
//           <NamedObject><gauge_id/><output_id/></NamedObject></elem>
// Output: <apply_ferm_state> update_no, Input (Param with version 2 and the
//         FermState group, NamedObject), Output_version (1), Config_info,
//         Observables (plaquettes of the field read), Link_observables
//         (plaquettes of the state's links) </apply_ferm_state>; no
//         xml_file.
// Stored:  output_id, a gauge field, with the file XML
//         <gauge><id>0</id></gauge> and the record XML of gauge_id.
//
// InlineFermStateParams  the declared record of the entry: Param (version
//     1 only: otherwise "InlineFermStateParams::Param_t: N unsupported." and
//     code 1; written with version 2; the FermState group read with
//     readXMLGroup under the key Name), NamedObject/gauge_id and output_id
//     (NamedObject_t). A text exception while reading prints "Caught
//     Exception reading XML: " and the text and ends the job through
//     ZAM::fatal.
// InlineFermState  the run (computeLinkState, glue_gauge_state.h). A failed
//     fetch of gauge_id or a state that cannot be made prints
//     "APPLY_FERM_STATE: map call failed: " and the text (an entry of
//     another kind "APPLY_FERM_STATE: caught dynamic cast error") and ends
//     the job with code 1; an output_id already stored passes to the
//     caller (the main program reports it). The field under gauge_id is
//     not changed.
// InlineFermStateEnv::registerAll()  the key, once; the fermion states
//     come with the fermion actions.
#ifndef VELTRA_INLINE_APPLY_FERMSTATE_W_H
#define VELTRA_INLINE_APPLY_FERMSTATE_W_H

#include <string>

#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/named_object_ids.h"

namespace Veltra {

namespace InlineFermStateEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineFermStateEnv

struct InlineFermStateParams {
  struct Param_t {
    GroupXML_t cfs;  // the FermState group
    static const RecordLayout<Param_t>& layout();
  } param;
  typedef GaugeOutputObject_t NamedObject_t;
  NamedObject_t named_obj;

  static const RecordLayout<InlineFermStateParams>& layout();
};
VELTRA_RECORD_IO(InlineFermStateParams::Param_t)
VELTRA_RECORD_IO(InlineFermStateParams)

class InlineFermState : public InlineMeasurement<InlineFermStateParams> {
 public:
  static const MeasurementShape& shape();
  InlineFermState(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
