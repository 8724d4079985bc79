// The WILSLP measurement: the Wilson-loop tables of a stored gauge field,
// seen through a gauge state.
//
// Entry:  <elem><Name>WILSLP</Name><Frequency>1</Frequency>
//           <Param><version>3</version>[<GaugeState>...</GaugeState>]
//             <kind>7</kind><j_decay>3</j_decay><t_dir>3</t_dir></Param>
//           <NamedObject><gauge_id>..</gauge_id></NamedObject></elem>
// Output: <WilsonLoop> update_no, decay_dir (j_decay), t_dir, then the
//         groups wils_loop1, wils_loop2, wils_loop3 that kind selects
//         (wilslp.h) </WilsonLoop>, and the timing lines.
//
// InlineWilsonLoopParams(xml, path)  collective: Frequency (required,
//     unlike most measurements), Param with version 3 (otherwise
//     "InlineWilsonLoopParams::Param_t: N unsupported.", code 1), an
//     optional GaugeState group (read with readXMLGroup under the key Name;
//     the periodic state without it), kind, j_decay (a direction 0..3:
//     otherwise "WILSLP: j_decay = N is not a direction 0..3", code 1) and
//     t_dir, NamedObject/gauge_id. A text exception prints "Caught
//     Exception reading XML: " and the text and ends the job through
//     ZAM::fatal.
// InlineWilsonLoopParams()  frequency 0, the periodic state, an empty id.
// write(xml, path, Param_t)  a group holding version 3, kind, j_decay,
//     t_dir and the gauge-state text as stored; NamedObject_t and its
//     writer are those of glue_gauge_state.h (a group holding gauge_id).
// InlineWilsonLoop::operator()(update_no, xml)  collective: fetches
//     gauge_id and applies the gauge state; a map or factory text prints
//     "WILSLP: caught error: " and the text, an object of another type
//     "WILSLP: caught dynamic cast error", both ending the job through
//     ZAM::fatal before anything is written. Then the block; the fatal errors
//     of wilslp end the job with the block open.
// InlineWilsonLoopEnv::registerAll()  registers the gauge states and then
//     the key "WILSLP" once; later calls return true.
#ifndef VELTRA_INLINE_WILSLP_H
#define VELTRA_INLINE_WILSLP_H

#include <string>

#include "io/xml_group_reader.h"
#include "meas/inline/glue/glue_gauge_state.h"
#include "meas/inline/measurement_frame.h"

namespace Veltra {

namespace InlineWilsonLoopEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineWilsonLoopEnv

struct InlineWilsonLoopParams {
  InlineWilsonLoopParams();
  InlineWilsonLoopParams(ZAM::XMLReader& xml_in, const std::string& path);

  unsigned long frequency;

  struct Param_t {
    int kind;
    int j_decay;
    int t_dir;
    GroupXML_t cgs;  // the gauge-state group
  } param;

  // gauge_id; written by the writer of glue_gauge_state.h.
  typedef GaugeStateMeasParams::NamedObject_t NamedObject_t;
  NamedObject_t named_obj;
};

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineWilsonLoopParams::Param_t& param);

class InlineWilsonLoop : public InlineMeasurementOf<InlineWilsonLoopParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
