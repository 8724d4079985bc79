// MULTI_PROPAGATOR, InlineMultiPropagator: the quark propagators of one
// four-dimensional overlap action at several masses from one stored source
// (made by the source measurement, record root MakeSource), one multi-mass
// solve per source colour and spin, each stored in the named-object map as
// PROP_ID_000, PROP_ID_001, ... with a Propagator record whose ForwardProp
// names the action at that mass.
//
// InlineMultiPropagatorParams(xml, path)  Frequency (1 when absent), Param
//   (the multi-mass header, versions 5 to 9), Param/StateInfo (its text, or
//   an empty StateInfo), NamedObject (gauge_id, source_id, prop_id) and
//   xml_file. A text error prints "InlineMultiPropagatorParams: Caught
//   Exception reading XML: " and ends the job. A MultiMasses entry of 1 or
//   -1 (or not finite) is refused: the solutions divide by 1 - m and 1 + m.
// write(xml, path)  Param, the StateInfo document, NamedObject.
// operator()(update_no, xml_out)  the measurement, in its own file when
//   xml_file is given. Failures end the job through ZAM::fatal with their
//   message (with the key "MULTI_PROPAGATOR"): an unreadable gauge field or
//   source record, a sequential source, an action that is not an overlap
//   action ("Fermion action created cannot be used for multi mass qprop"),
//   an action or solve error ("4D: " and the text on ZARIR::cout, then
//   "Error: no fermact found"), an id already stored. The Mass of each stored record is
//   written with the digits that give the mass back exactly.
// Collective: every node runs the whole measurement.
#ifndef VELTRA_INLINE_MULTI_PROPAGATOR_W_H
#define VELTRA_INLINE_MULTI_PROPAGATOR_W_H

#include <string>

#include "io/qprop_io.h"
#include "meas/inline/measurement_frame.h"

namespace Veltra {

namespace InlineMultiPropagatorEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineMultiPropagatorEnv

struct InlineMultiPropagatorParams {
  InlineMultiPropagatorParams() {}
  InlineMultiPropagatorParams(ZAM::XMLReader& xml_in, const std::string& path);
  void write(ZAM::XMLWriter& xml_out, const std::string& path) const;

  unsigned long frequency = 0;
  VeltraMultiProp_t param;
  std::string stateInfo;
  struct NamedObject_t {
    std::string gauge_id;
    std::string source_id;
    std::string prop_id;
  } named_obj;
  std::string xml_file;
};

void read(ZAM::XMLReader& xml, const std::string& path,
          InlineMultiPropagatorParams::NamedObject_t& input);
void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineMultiPropagatorParams::NamedObject_t& input);

// The text of x with the fewest significant digits that read back as x.
std::string roundTripText(double x);

class InlineMultiPropagator : public InlineMeasurementOf<InlineMultiPropagatorParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;

 private:
  void func(unsigned long update_no, ZAM::XMLWriter& xml_out);
};

}  // namespace Veltra

#endif
