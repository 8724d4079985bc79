// The ERASE_NAMED_OBJECT measurement (see inline_erase_obj.h).
#include "meas/inline/io/inline_erase_obj.h"

#include <ostream>

#include "core/named_objmap.h"
#include "zam_stdio.h"

namespace Veltra {

namespace InlineEraseNamedObjEnv {
// Removes one object from the process-wide named-object map, as one measurement of the run.
// registerAll enters the class under this key, layout binds the NamedObject group to named_obj,
// and compute then works on the id read there.
const std::string name = InlineEraseNamedObj::kKey;
bool registerAll() { return registerMeasurement<InlineEraseNamedObj>(name); }
}  // namespace InlineEraseNamedObjEnv

const RecordLayout<InlineEraseNamedObjParams>& InlineEraseNamedObjParams::layout() {
  using P = InlineEraseNamedObjParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineEraseNamedObjParams").member("NamedObject", &P::named_obj);
  return l;
}

void InlineEraseNamedObj::compute(MeasurementRun& run) {
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object erase", "Attempt to erase object name = " + id, id);
  run.guarded(kNamedObjWords, [&] {
    // An unknown id throws here, so the line below is printed only after the erase has succeeded.
    TheNamedObjMap::Instance().erase(id);
    ZARIR::cout << "Object erased" << std::endl;
  });
}

}  // namespace Veltra
