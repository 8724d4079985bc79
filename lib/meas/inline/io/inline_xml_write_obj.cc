// The XML_WRITE_NAMED_OBJECT measurement (see inline_xml_write_obj.h).
#include "meas/inline/io/inline_xml_write_obj.h"

#include "meas/inline/io/xml_write_obj_funcmap.h"

namespace Veltra {

namespace InlineXMLWriteNamedObjEnv {
// Ties the measurement key to the XML write map; a run announces the object, checks the target
// file and only then calls the map's function for object_type.
const std::string name = InlineXMLWriteNamedObj::kKey;
bool registerAll() {
  return registerMeasurement<InlineXMLWriteNamedObj>(name, {XMLWriteObjCallMapEnv::registerAll});
}
}  // namespace InlineXMLWriteNamedObjEnv

void InlineXMLWriteNamedObj::compute(MeasurementRun& run) {
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object writer", "Attempt to write object name = " + id, id);
  writingFile(run, params.file.file_name);
  run.guarded(kNamedObjWords, [&] {
    // A throw from the map call leaves timedWork before its report, so the time line is printed
    // only when the call returned.
    timedWork("Object successfully written: time= ", [&] {
      TheXMLWriteObjFuncMap::Instance().callFunction(params.named_obj.object_type, id,
                                                     params.file.file_name);
    });
  });
}

}  // namespace Veltra
