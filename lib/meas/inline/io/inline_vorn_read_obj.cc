// The VORN_READ_NAMED_OBJECT measurement (see inline_vorn_read_obj.h).
#include "meas/inline/io/inline_vorn_read_obj.h"

#include "meas/inline/io/vorn_read_obj_funcmap.h"

namespace Veltra {

namespace InlineVORNReadNamedObjEnv {
// Reads a record file into a named object whose C++ type is known only from the input. compute
// hands the id and file name to the reader that object_type selects in the function map, which
// registerAll fills beforehand.
const std::string name = InlineVORNReadNamedObj::kKey;
bool registerAll() {
  return registerMeasurement<InlineVORNReadNamedObj>(name, {VORNReadObjCallMapEnv::registerAll});
}
}  // namespace InlineVORNReadNamedObjEnv

void InlineVORNReadNamedObj::compute(MeasurementRun& run) {
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object reader", "Attempt to read object name = " + id, id);
  readingFile(params.file.file_name);
  // Takes the map-call wording where the VORN writers take kNamedObjWords, so the failure texts
  // differ.
  run.guarded(kMapCallWords, [&] {
    timedWork("Object successfully read: time= ", [&] {
      TheVORNReadObjFuncMap::Instance().callFunction(params.named_obj.object_type, id,
                                                     params.file.file_name, ZAM::ZAM_SERIAL);
    });
  });
}

}  // namespace Veltra
