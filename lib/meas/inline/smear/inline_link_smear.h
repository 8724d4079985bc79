// The LINK_SMEAR measurement: a stored gauge field smeared by any link
// smearing of the link-smearing factory, stored under a new id.
//
// Entry:  <elem><Name>LINK_SMEAR</Name><Frequency>1</Frequency>
//           <Param><LinkSmearingType>APE_SMEAR</LinkSmearingType> and the
//             smearing's own parameters</Param>
//           <NamedObject><gauge_id>..</gauge_id>
//             <linksmear_id>..</linksmear_id></NamedObject>
//         </elem>
// Output: <linksmear> update_no, Input (the Param element as given, then
//         NamedObject), Config_info (the input field's record XML),
//         Output_version (out_version 1), Observables (the plaquette block
//         of the input field), Link_observables (that of the smeared field)
//         </linksmear>; no xml_file.
//
// InlineLinkSmearParams  the declared record of the entry: the Param
//     element as a link-smearing group (readXMLGroup under the key
//     LinkSmearingType, path "/Param"), written back as stored (raw), and
//     NamedObject/gauge_id and linksmear_id (both required). A text
//     exception while reading prints "Caught Exception reading XML: " and
//     the text and ends the job through ZAM::fatal.
// InlineLinkSmear  the run: fetches gauge_id (map failures pass to the
//     caller, before anything is written), writes the head of the block and the input field's
//     plaquettes, prints "Link smearing type = KEY", makes the smearing
//     through the factory and applies it to a copy; a text exception there
//     prints "LINK_SMEAR: error creating link smearing: " and the text (a
//     cast failure "LINK_SMEAR: caught dynamic cast error") and ends the job
//     through ZAM::fatal. The smeared field must be unitary
//     (unitarityCheck), its plaquettes follow, and it is stored under
//     linksmear_id with the file XML <gauge><id>0</id></gauge> and the
//     input's record XML (a duplicate id passes to the caller). Then the end
//     lines of "LINK_SMEAR".
// InlineLinkSmearEnv::Params and InlineLinkSmearEnv::InlineMeas name the
//     record and the measurement too.
// InlineLinkSmearEnv::registerAll()  registers the key "LINK_SMEAR" once;
//     the link smearings themselves are registered by the measurement
//     aggregate (LinkSmearingEnv::registerAll) before any entry is read.
#ifndef VELTRA_INLINE_LINK_SMEAR_H
#define VELTRA_INLINE_LINK_SMEAR_H

#include <string>

#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineLinkSmearEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineLinkSmearEnv

struct InlineLinkSmearParams {
  GroupXML_t param;  // the link-smearing group: the whole Param element

  struct NamedObject_t {
    std::string gauge_id;
    std::string linksmear_id;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;

  static const RecordLayout<InlineLinkSmearParams>& layout();
};
VELTRA_RECORD_IO(InlineLinkSmearParams)

class InlineLinkSmear : public InlineMeasurement<InlineLinkSmearParams> {
 public:
  static const MeasurementShape& shape();
  InlineLinkSmear(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

// The names the measurement also goes by.
namespace InlineLinkSmearEnv {
typedef InlineLinkSmearParams Params;
typedef InlineLinkSmear InlineMeas;
}  // namespace InlineLinkSmearEnv

}  // namespace Veltra

#endif
