// MULTI_PROPAGATOR, InlineMultiPropagator: the quark propagators of one
// four-dimensional overlap action at several masses from one stored source
// (made by the source measurement, record root MakeSource), one multi-mass
// solve per source colour and spin, each stored in the named-object map as
// PROP_ID_000, PROP_ID_001, ... with a Propagator record whose ForwardProp
// names the action at that mass.
//
// InlineMultiPropagatorParams  the declared record of the entry: Param
//   (the multi-mass header, versions 5 to 9), the StateInfo text at
//   Param/StateInfo (or an empty StateInfo), NamedObject (PropObject_t:
//   gauge_id, source_id, prop_id) and xml_file (read when present); written
//   under Input: Param, the StateInfo document, NamedObject. Frequency is 1
//   when absent. A text error prints "InlineMultiPropagatorParams: Caught
//   Exception reading XML: " and ends the job. A MultiMasses entry of 1 or
//   -1 (or not finite) is refused: the solutions divide by 1 - m and 1 + m.
//   InlineMultiPropagatorParams::NamedObject_t names PropObject_t.
// InlineMultiPropagator  the measurement, in its own file when xml_file is
//   given. Failures end the job through ZAM::fatal with their message
//   (after the key "MULTI_PROPAGATOR" where it is named): an unreadable
//   gauge field (": map call failed: ", ": caught dynamic cast error") or
//   source record (": error message: "), a sequential source, a source
//   that is not a LatticePropagator (": caught dynamic cast error"), an
//   action that is not an overlap action ("Fermion action created cannot
//   be used for multi mass qprop"), an action or solve error ("4D: " and
//   the text on ZARIR::cout and ZARIR::cerr, then "Error: no fermact found"), an id already
//   stored (": error extracting prop_header: "). The Mass of each stored
//   record is written with the digits that give the mass back exactly.
// InlineMultiPropagatorEnv::registerAll()  the Wilson-type actions with
//   their solvers, BCs and states, then the key, once; later calls return
//   true.
// Collective: every node runs the whole measurement.
#ifndef VELTRA_INLINE_MULTI_PROPAGATOR_W_H
#define VELTRA_INLINE_MULTI_PROPAGATOR_W_H

#include <string>

#include "io/qprop_io.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/named_object_ids.h"

namespace Veltra {

namespace InlineMultiPropagatorEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineMultiPropagatorEnv

struct InlineMultiPropagatorParams {
  typedef PropObject_t NamedObject_t;

  VeltraMultiProp_t param;
  std::string stateInfo;
  NamedObject_t named_obj;
  std::string xml_file;

  static const RecordLayout<InlineMultiPropagatorParams>& layout();
};
VELTRA_RECORD_IO(InlineMultiPropagatorParams)

// The text of x with the fewest significant digits that read back as x.
std::string roundTripText(double x);

class InlineMultiPropagator : public InlineMeasurement<InlineMultiPropagatorParams> {
 public:
  static const MeasurementShape& shape();
  InlineMultiPropagator(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
