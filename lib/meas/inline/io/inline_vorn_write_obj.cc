// The VORN_WRITE_NAMED_OBJECT measurement (see inline_vorn_write_obj.h).
#include "meas/inline/io/inline_vorn_write_obj.h"

#include "meas/inline/io/vorn_write_obj_funcmap.h"

namespace Veltra {

namespace InlineVORNWriteNamedObjEnv {
// Writes a named object to a record file through the writer that object_type selects in the
// function map. compute announces the object and sets up the guard; the timed map call sits in
// timedWrite, which the write-and-erase measurement calls too.
const std::string name = InlineVORNWriteNamedObj::kKey;
bool registerAll() {
  return registerMeasurement<InlineVORNWriteNamedObj>(name, {VORNWriteObjCallMapEnv::registerAll});
}

// Sets up no guard of its own: the caller wraps it in run.guarded, so a failure is reported under
// the key of the measurement that called it.
void timedWrite(const ObjIdType_t& named_obj, const ObjVolfmtFile_t& file) {
  timedWork("Object successfully written: time= ", [&] {
    TheVORNWriteObjFuncMap::Instance().callFunction(named_obj.object_type, named_obj.object_id,
                                                    file.file_name, file.file_volfmt,
                                                    ZAM::ZAM_SERIAL);
  });
}
}  // namespace InlineVORNWriteNamedObjEnv

void InlineVORNWriteNamedObj::compute(MeasurementRun& run) {
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object writer", "Attempt to write object name = " + id, id);
  writingFile(run, params.file.file_name);
  run.guarded(kNamedObjWords,
              [&] { InlineVORNWriteNamedObjEnv::timedWrite(params.named_obj, params.file); });
}

}  // namespace Veltra
