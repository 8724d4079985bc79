// The reader of one inline-measurement entry (see abs_inline_measurement.h).
#include "meas/inline/abs_inline_measurement.h"

#include <ostream>

#include "core/caught_error.h"
#include "zam_init.h"
#include "zam_stdio.h"

namespace Veltra {

// Looks up the entry's Name through a temporary reader and lets the factory build the measurement
// from the original one. Only the lookup sits inside the try, so construction failures reach the
// caller.
void read(ZAM::XMLReader& xml, const std::string& path, Handle<AbsInlineMeasurement>& measurement) {
  std::string name;
  try {
    ZAM::XMLReader paramtop(xml, path);
    ZAM::read(paramtop, "./Name", name);
  } catch (const std::string& e) {
    fatalCaught("Caught Exception Reading XML: ", e);
  }
  measurement = Handle<AbsInlineMeasurement>(
      TheInlineMeasurementFactory::Instance().createObject(name, xml, path));
}

}  // namespace Veltra
