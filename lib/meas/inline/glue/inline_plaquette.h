// The PLAQUETTE measurement: the plaquette block of a stored gauge field,
// seen through a gauge state.
//
// Entry:  <elem><Name>PLAQUETTE</Name><Frequency>1</Frequency>
//           <Param><version>2</version>[<GaugeState>...</GaugeState>]</Param>
//           <NamedObject><gauge_id>default_gauge_field</gauge_id></NamedObject>
//         </elem>
// Output: <Plaquette><update_no>..</update_no> w_plaq s_plaq t_plaq the six
//         plane_XY_plaq and link</Plaquette> (no pollp).
//
// InlinePlaquetteParams(xml, path)  collective: reads the entry at path.
//     Frequency is read only when exactly one such element exists (else 1);
//     Param/version must be 2 ("InlinePlaquetteParams::Param_t: N
//     unsupported." and code 1 otherwise); a GaugeState group is read with
//     readXMLGroup (its Name is the key), else the periodic state is used;
//     NamedObject/gauge_id is required. Any text exception prints "Caught
//     Exception reading XML: " and the text and ends the job with code 1.
// InlinePlaquetteParams()  frequency 0, the periodic state and the default
//     gauge field's id.
// InlinePlaquette::operator()(update_no, xml)  collective: fetches gauge_id
//     from the named-object map, applies the gauge state, writes the block.
//     A map or factory text prints "PLAQUETTE: map call failed: " and the
//     text, an object of another type "PLAQUETTE: caught dynamic cast error";
//     both end the job with code 1 before anything is written.
// InlinePlaquetteEnv::registerAll()  registers the gauge states and then
//     the key "PLAQUETTE" once; later calls return true.
#ifndef VELTRA_INLINE_PLAQUETTE_H
#define VELTRA_INLINE_PLAQUETTE_H

#include <string>

#include "io/xml_group_reader.h"
#include "meas/inline/abs_inline_measurement.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace InlinePlaquetteEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlinePlaquetteEnv

struct InlinePlaquetteParams {
  InlinePlaquetteParams();
  InlinePlaquetteParams(ZAM::XMLReader& xml_in, const std::string& path);

  unsigned long frequency;

  struct Param_t {
    GroupXML_t cgs;  // the gauge-state group
  } param;

  struct NamedObject_t {
    std::string gauge_id;
  } named_obj;
};

// Param_t as a group holding version 2 and the gauge-state text as stored;
// NamedObject_t as a group holding gauge_id.
void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlinePlaquetteParams::Param_t& param);
void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlinePlaquetteParams::NamedObject_t& input);

class InlinePlaquette : public AbsInlineMeasurement {
 public:
  explicit InlinePlaquette(const InlinePlaquetteParams& p) : params(p) {}
  ~InlinePlaquette() override {}

  unsigned long getFrequency() const override { return params.frequency; }
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;

 private:
  InlinePlaquetteParams params;
};

}  // namespace Veltra

#endif
