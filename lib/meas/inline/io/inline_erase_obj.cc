// The ERASE_NAMED_OBJECT measurement (see inline_erase_obj.h).
#include "meas/inline/io/inline_erase_obj.h"

#include <ostream>

#include "core/named_objmap.h"
#include "zam_stdio.h"

namespace Veltra {

namespace InlineEraseNamedObjEnv {
const std::string name = "ERASE_NAMED_OBJECT";
bool registerAll() { return registerMeasurement<InlineEraseNamedObj>(name); }
}  // namespace InlineEraseNamedObjEnv

const RecordLayout<InlineEraseNamedObjParams>& InlineEraseNamedObjParams::layout() {
  using P = InlineEraseNamedObjParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineEraseNamedObjParams").member("NamedObject", &P::named_obj);
  return l;
}

const MeasurementShape& InlineEraseNamedObj::shape() {
  static const MeasurementShape s = namedObjShape(InlineEraseNamedObjEnv::name, "erase_named_obj",
                                                  InlineEraseNamedObjParams::layout().recordName());
  return s;
}

void InlineEraseNamedObj::compute(MeasurementRun& run) {
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object erase", "Attempt to erase object name = " + id, id);
  run.guarded(kNamedObjWords, [&] {
    TheNamedObjMap::Instance().erase(id);
    ZARIR::cout << "Object erased" << std::endl;
  });
}

}  // namespace Veltra
