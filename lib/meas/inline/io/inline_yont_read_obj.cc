// The YONT_READ_NAMED_OBJECT measurement (see inline_yont_read_obj.h).
#include "meas/inline/io/inline_yont_read_obj.h"

#include "meas/inline/io/yont_read_obj_funcmap.h"

namespace Veltra {

namespace InlineYONTReadNamedObjEnv {

namespace {
bool registered = false;
}

const std::string name = "YONT_READ_NAMED_OBJECT";

bool registerAll() {
  return registerMeasurement<InlineYONTReadNamedObj, InlineYONTReadNamedObjParams>(
      registered, name, {YONTReadObjCallMapEnv::registerAll});
}

}  // namespace InlineYONTReadNamedObjEnv

InlineYONTReadNamedObjParams::InlineYONTReadNamedObjParams(ZAM::XMLReader& xml_in,
                                                           const std::string& path)
    : NamedObjMeasParams(xml_in, path, "InlineYONTReadNamedObjParams") {}

void InlineYONTReadNamedObj::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  static const NamedObjMeasText text = {"yont_read_named_obj", ": object reader", ": cast error",
                                        ": error message: "};
  const std::string& id = params.named_obj.object_id;
  const std::string announce = "Attempt to read object name = " + id +
                               "\nAttempt to read file name = " + params.file.file_name;
  runNamedObjMeas(InlineYONTReadNamedObjEnv::name, text, update_no, xml_out, announce, &id, [&] {
    timedWork("YONT Object successfully read: time= ", [&] {
      TheYONTReadObjFuncMap::Instance().callFunction(params.named_obj.object_type, id,
                                                     params.file.file_name);
    });
  });
}

}  // namespace Veltra
