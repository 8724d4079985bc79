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
// InlineFermStateParams(xml, path)  collective: Frequency (readFrequency),
//     Param (version 1 only: otherwise "InlineFermStateParams::Param_t: N
//     unsupported." and code 1; the FermState group read with readXMLGroup
//     under the key Name), NamedObject/gauge_id and output_id. A text
//     exception prints "Caught Exception reading XML: " and the text and
//     ends the job through ZAM::fatal. writeXML(xml, path) writes the Input
//     group.
// InlineFermState::operator()(update_no, xml)  collective. A failed fetch
//     of gauge_id or a state that cannot be made prints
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

#include "io/xml_group_reader.h"
#include "meas/inline/measurement_frame.h"

namespace Veltra {

namespace InlineFermStateEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineFermStateEnv

struct InlineFermStateParams {
  InlineFermStateParams() {}
  InlineFermStateParams(ZAM::XMLReader& xml_in, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  unsigned long frequency = 0;
  struct Param_t {
    GroupXML_t cfs;  // the FermState group
  } param;
  struct NamedObject_t {
    std::string gauge_id;
    std::string output_id;
  } named_obj;
};

void read(ZAM::XMLReader& xml, const std::string& path, InlineFermStateParams::Param_t& p);
void write(ZAM::XMLWriter& xml, const std::string& path, const InlineFermStateParams::Param_t& p);
void read(ZAM::XMLReader& xml, const std::string& path, InlineFermStateParams::NamedObject_t& n);
void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineFermStateParams::NamedObject_t& n);

class InlineFermState : public InlineMeasurementOf<InlineFermStateParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
