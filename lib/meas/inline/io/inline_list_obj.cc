// The LIST_NAMED_OBJECT measurement (see inline_list_obj.h).
#include "meas/inline/io/inline_list_obj.h"

#include <ostream>

#include "core/named_objmap.h"
#include "zam_stdio.h"

namespace Veltra {

namespace InlineListNamedObjEnv {
// Prints the ids held in the named-object map, as a measurement without parameters of its own. The
// record has no members, yet layout still supplies one, so the entry is declared in the same way
// as those of the other measurements.
const std::string name = InlineListNamedObj::kKey;
bool registerAll() { return registerMeasurement<InlineListNamedObj>(name); }
}  // namespace InlineListNamedObjEnv

const RecordLayout<InlineListNamedObjParams>& InlineListNamedObjParams::layout() {
  static const RecordLayout<InlineListNamedObjParams> l =
      RecordLayout<InlineListNamedObjParams>("InlineListNamedObjParams");
  return l;
}

void InlineListNamedObj::compute(MeasurementRun& run) {
  ZARIR::cout << run.key() << ": object list" << std::endl;
  ZARIR::cout << "Attempt to list all object names" << std::endl;
  // Captures nothing, since the entry names no object to look up.
  run.guarded(kNamedObjWords, [] { TheNamedObjMap::Instance().dump(); });
}

}  // namespace Veltra
