// The YONT_WRITE_NAMED_OBJECT measurement (see inline_yont_write_obj.h).
#include "meas/inline/io/inline_yont_write_obj.h"

#include "meas/inline/io/yont_write_obj_funcmap.h"

namespace Veltra {

namespace InlineYONTWriteNamedObjEnv {
// Ties the measurement key to the YONT write map and adds a slab check to the entry's record. The
// check runs while the entry is read, so compute passes the slab on without testing it again.
const std::string name = InlineYONTWriteNamedObj::kKey;
bool registerAll() {
  return registerMeasurement<InlineYONTWriteNamedObj>(name, {YONTWriteObjCallMapEnv::registerAll});
}
}  // namespace InlineYONTWriteNamedObjEnv

const RecordLayout<InlineYONTWriteNamedObjParams>& InlineYONTWriteNamedObjParams::layout() {
  // The check follows File, the last member added. With 32 slices along j_decay, a trunc slab with
  // t_end 32 is refused, as 32 > 31.
  static const RecordLayout<InlineYONTWriteNamedObjParams> l =
      namedObjLayout<InlineYONTWriteNamedObjParams>(kRecord).check(slabInsideLattice());
  return l;
}

void InlineYONTWriteNamedObj::compute(MeasurementRun& run) {
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object writer", "Attempt to write object name = " + id, id);
  writingFile(run, params.file.file_name);
  run.guarded(kNamedObjWords, [&] {
    timedWork("Object successfully written: time= ", [&] {
      // Without trunc these are the values readSlab filled in: 3, 0 and the last slice.
      TheYONTWriteObjFuncMap::Instance().callFunction(params.named_obj.object_type, id,
                                                      params.file.file_name, params.file.j_decay,
                                                      params.file.t_start, params.file.t_end);
    });
  });
}

}  // namespace Veltra
