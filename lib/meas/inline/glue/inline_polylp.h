// The POLYAKOV_LOOP measurement: the Polyakov loops of a stored gauge field.
//
// Entry:  as PLAQUETTE (Name POLYAKOV_LOOP, Frequency, Param with version 2
//         and an optional GaugeState, NamedObject/gauge_id).
// Output: <PolyakovLoop><update_no>..</update_no><poly_loop> one elem per
//         direction 0..3 with re and im </poly_loop></PolyakovLoop>.
//
// InlinePolyakovLoopParams(xml, path)  reads the entry as the plaquette
//     parameters do; a bad version prints "InlinePolyakovLoopParams::Param_t:
//     N unsupported." and ends the job with code 1.
// InlinePolyakovLoopParams()  frequency 0, the periodic state, an empty id.
// InlinePolyakovLoop::operator()(update_no, xml)  collective: fetches
//     gauge_id from the named-object map, applies the gauge state (the
//     periodic state leaves the links as they are) and writes the block. It
//     catches nothing: an unknown id (std::string) or an object of another
//     type (std::bad_cast) passes to the caller.
// InlinePolyakovLoopEnv::registerAll()  registers the gauge states and then
//     the key "POLYAKOV_LOOP" once; later calls return true.
#ifndef VELTRA_INLINE_POLYLP_H
#define VELTRA_INLINE_POLYLP_H

#include <string>

#include "io/xml_group_reader.h"
#include "meas/inline/abs_inline_measurement.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace InlinePolyakovLoopEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlinePolyakovLoopEnv

struct InlinePolyakovLoopParams {
  InlinePolyakovLoopParams();
  InlinePolyakovLoopParams(ZAM::XMLReader& xml_in, const std::string& path);

  unsigned long frequency;

  struct Param_t {
    GroupXML_t cgs;  // the gauge-state group
  } param;

  struct NamedObject_t {
    std::string gauge_id;
  } named_obj;
};

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlinePolyakovLoopParams::Param_t& param);
void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlinePolyakovLoopParams::NamedObject_t& input);

class InlinePolyakovLoop : public AbsInlineMeasurement {
 public:
  explicit InlinePolyakovLoop(const InlinePolyakovLoopParams& p) : params(p) {}
  ~InlinePolyakovLoop() override {}

  unsigned long getFrequency() const override { return params.frequency; }
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;

 private:
  InlinePolyakovLoopParams params;
};

}  // namespace Veltra

#endif
