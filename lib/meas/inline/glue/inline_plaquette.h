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
// InlinePlaquetteParams(xml, path)  the shared record of the gauge-state
//     measurements (glue_gauge_state.h); a bad version prints
//     "InlinePlaquetteParams::Param_t: N unsupported." and ends the job
//     through ZAM::fatal.
// InlinePlaquetteParams()  frequency 0, the periodic state and the default
//     gauge field's id.
// InlinePlaquette::operator()(update_no, xml)  collective: fetches gauge_id
//     from the named-object map, applies the gauge state, writes the block.
//     A map or factory text prints "PLAQUETTE: map call failed: " and the
//     text, an object of another type "PLAQUETTE: caught dynamic cast error";
//     both end the job through ZAM::fatal before anything is written.
// InlinePlaquetteEnv::registerAll()  registers the gauge states and then
//     the key "PLAQUETTE" once; later calls return true.
#ifndef VELTRA_INLINE_PLAQUETTE_H
#define VELTRA_INLINE_PLAQUETTE_H

#include <string>

#include "meas/inline/glue/glue_gauge_state.h"
#include "meas/inline/measurement_frame.h"

namespace Veltra {

namespace InlinePlaquetteEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlinePlaquetteEnv

struct InlinePlaquetteParams : GaugeStateMeasParams {
  InlinePlaquetteParams();
  InlinePlaquetteParams(ZAM::XMLReader& xml_in, const std::string& path);
};

class InlinePlaquette : public InlineMeasurementOf<InlinePlaquetteParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
