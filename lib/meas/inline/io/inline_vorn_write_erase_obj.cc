// The VORN_WRITE_ERASE_NAMED_OBJECT measurement (see
// inline_vorn_write_erase_obj.h).
#include "meas/inline/io/inline_vorn_write_erase_obj.h"

#include <ostream>

#include "core/named_objmap.h"
#include "meas/inline/io/inline_vorn_write_obj.h"
#include "meas/inline/io/vorn_write_obj_funcmap.h"
#include "zam_stdio.h"

namespace Veltra {

namespace InlineVORNWriteEraseNamedObjEnv {
// Saves a named object to a file and then drops it from the map. The write is that of the plain
// VORN writer, shared through timedWrite, and needs the same write map registered first; compute
// adds its own announcement and the erase.
const std::string name = InlineVORNWriteEraseNamedObj::kKey;
bool registerAll() {
  return registerMeasurement<InlineVORNWriteEraseNamedObj>(name,
                                                           {VORNWriteObjCallMapEnv::registerAll});
}
}  // namespace InlineVORNWriteEraseNamedObjEnv

void InlineVORNWriteEraseNamedObj::compute(MeasurementRun& run) {
  // Refers to the string in params, not to the map's own key, so it stays valid while the entry is
  // removed.
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object writer", "Attempt to write then delete an object name = " + id, id);
  writingFile(run, params.file.file_name);
  run.guarded(kNamedObjWords, [&] {
    InlineVORNWriteNamedObjEnv::timedWrite(params.named_obj, params.file);
    // Reached only when every record was written.
    TheNamedObjMap::Instance().erase(id);
    ZARIR::cout << "Object erased" << std::endl;
  });
}

}  // namespace Veltra
