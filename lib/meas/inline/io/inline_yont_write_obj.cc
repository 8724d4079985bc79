// The YONT_WRITE_NAMED_OBJECT measurement (see inline_yont_write_obj.h).
#include "meas/inline/io/inline_yont_write_obj.h"

#include "meas/inline/io/yont_write_obj_funcmap.h"

namespace Veltra {

namespace InlineYONTWriteNamedObjEnv {

namespace {
bool registered = false;
}

const std::string name = "YONT_WRITE_NAMED_OBJECT";

bool registerAll() {
  return registerMeasurement<InlineYONTWriteNamedObj, InlineYONTWriteNamedObjParams>(
      registered, name, {YONTWriteObjCallMapEnv::registerAll});
}

}  // namespace InlineYONTWriteNamedObjEnv

InlineYONTWriteNamedObjParams::InlineYONTWriteNamedObjParams(ZAM::XMLReader& xml_in,
                                                             const std::string& path)
    : NamedObjMeasParams(xml_in, path, "InlineYONTWriteNamedObjParams") {}

void InlineYONTWriteNamedObj::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  static const NamedObjMeasText text = {"yont_write_named_obj", ": object writer", ": cast error",
                                        ": error message: "};
  const std::string& id = params.named_obj.object_id;
  runNamedObjMeas(InlineYONTWriteNamedObjEnv::name, text, update_no, xml_out,
                  "Attempt to write object name = " + id, &id, [&] {
                    timedWork("Object successfully written: time= ", [&] {
                      TheYONTWriteObjFuncMap::Instance().callFunction(
                          params.named_obj.object_type, id, params.file.file_name,
                          params.file.j_decay, params.file.t_start, params.file.t_end);
                    });
                  });
}

}  // namespace Veltra
