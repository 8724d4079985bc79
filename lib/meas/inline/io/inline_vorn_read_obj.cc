// The VORN_READ_NAMED_OBJECT measurement (see inline_vorn_read_obj.h).
#include "meas/inline/io/inline_vorn_read_obj.h"

#include "meas/inline/io/vorn_read_obj_funcmap.h"

namespace Veltra {

namespace InlineVORNReadNamedObjEnv {

namespace {
bool registered = false;
}

const std::string name = "VORN_READ_NAMED_OBJECT";

bool registerAll() {
  return registerMeasurement<InlineVORNReadNamedObj, InlineVORNReadNamedObjParams>(
      registered, name, {VORNReadObjCallMapEnv::registerAll});
}

}  // namespace InlineVORNReadNamedObjEnv

InlineVORNReadNamedObjParams::InlineVORNReadNamedObjParams(ZAM::XMLReader& xml_in,
                                                           const std::string& path)
    : NamedObjMeasParams(xml_in, path, "InlineVORNReadNamedObjParams") {}

void InlineVORNReadNamedObj::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  static const NamedObjMeasText text = {"vorn_read_named_obj", ": object reader",
                                        ": caught dynamic cast error", ": map call failed: "};
  const std::string& id = params.named_obj.object_id;
  runNamedObjMeas(InlineVORNReadNamedObjEnv::name, text, update_no, xml_out,
                  "Attempt to read object name = " + id, &id, [&] {
                    timedWork("Object successfully read: time= ", [&] {
                      TheVORNReadObjFuncMap::Instance().callFunction(
                          params.named_obj.object_type, id, params.file.file_name, ZAM::ZAM_SERIAL);
                    });
                  });
}

}  // namespace Veltra
