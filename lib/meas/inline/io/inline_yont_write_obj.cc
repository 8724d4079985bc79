// The YONT_WRITE_NAMED_OBJECT measurement (see inline_yont_write_obj.h).
#include "meas/inline/io/inline_yont_write_obj.h"

#include "meas/inline/io/yont_write_obj_funcmap.h"

namespace Veltra {

namespace InlineYONTWriteNamedObjEnv {
const std::string name = "YONT_WRITE_NAMED_OBJECT";
bool registerAll() {
  return registerMeasurement<InlineYONTWriteNamedObj>(name, {YONTWriteObjCallMapEnv::registerAll});
}
}  // namespace InlineYONTWriteNamedObjEnv

const RecordLayout<InlineYONTWriteNamedObjParams>& InlineYONTWriteNamedObjParams::layout() {
  using P = InlineYONTWriteNamedObjParams;
  static const RecordLayout<P> l =
      namedObjLayout<P>("InlineYONTWriteNamedObjParams").check(slabInsideLattice());
  return l;
}

const MeasurementShape& InlineYONTWriteNamedObj::shape() {
  static const MeasurementShape s =
      namedObjShape(InlineYONTWriteNamedObjEnv::name, "yont_write_named_obj",
                    InlineYONTWriteNamedObjParams::layout().recordName());
  return s;
}

void InlineYONTWriteNamedObj::compute(MeasurementRun& run) {
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object writer", "Attempt to write object name = " + id, id);
  run.guarded(kNamedObjWords, [&] {
    timedWork("Object successfully written: time= ", [&] {
      TheYONTWriteObjFuncMap::Instance().callFunction(params.named_obj.object_type, id,
                                                      params.file.file_name, params.file.j_decay,
                                                      params.file.t_start, params.file.t_end);
    });
  });
}

}  // namespace Veltra
