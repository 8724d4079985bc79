// The YONT_READ_NAMED_OBJECT measurement (see inline_yont_read_obj.h).
#include "meas/inline/io/inline_yont_read_obj.h"

#include "meas/inline/io/yont_read_obj_funcmap.h"

namespace Veltra {

namespace InlineYONTReadNamedObjEnv {
// Ties the measurement key to the YONT read map; a run announces the object and its file, notes
// the file as read and then lets the map's function for object_type do the reading.
const std::string name = InlineYONTReadNamedObj::kKey;
bool registerAll() {
  return registerMeasurement<InlineYONTReadNamedObj>(name, {YONTReadObjCallMapEnv::registerAll});
}
}  // namespace InlineYONTReadNamedObjEnv

void InlineYONTReadNamedObj::compute(MeasurementRun& run) {
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object reader",
                 "Attempt to read object name = " + id +
                     "\nAttempt to read file name = " + params.file.file_name,
                 id);
  // Noted before the read starts, so the name stays protected from later writers of the run even
  // when the read throws.
  readingFile(params.file.file_name);
  run.guarded(kNamedObjWords, [&] {
    timedWork("YONT Object successfully read: time= ", [&] {
      TheYONTReadObjFuncMap::Instance().callFunction(params.named_obj.object_type, id,
                                                     params.file.file_name);
    });
  });
}

}  // namespace Veltra
