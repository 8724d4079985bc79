// The VORN_WRITE_NAMED_OBJECT measurement (see inline_vorn_write_obj.h).
#include "meas/inline/io/inline_vorn_write_obj.h"

#include "meas/inline/io/vorn_write_obj_funcmap.h"

namespace Veltra {

namespace InlineVORNWriteNamedObjEnv {

namespace {
bool registered = false;
}

const std::string name = "VORN_WRITE_NAMED_OBJECT";

bool registerAll() {
  return registerMeasurement<InlineVORNWriteNamedObj, InlineVORNWriteNamedObjParams>(
      registered, name, {VORNWriteObjCallMapEnv::registerAll});
}

}  // namespace InlineVORNWriteNamedObjEnv

InlineVORNWriteNamedObjParams::InlineVORNWriteNamedObjParams(ZAM::XMLReader& xml_in,
                                                             const std::string& path)
    : NamedObjMeasParams(xml_in, path, "InlineVORNWriteNamedObjParams") {}

void InlineVORNWriteNamedObj::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  static const NamedObjMeasText text = {"vorn_write_named_obj", ": object writer", ": cast error",
                                        ": error message: "};
  const std::string& id = params.named_obj.object_id;
  runNamedObjMeas(InlineVORNWriteNamedObjEnv::name, text, update_no, xml_out,
                  "Attempt to write object name = " + id, &id, [&] {
                    timedWork("Object successfully written: time= ", [&] {
                      TheVORNWriteObjFuncMap::Instance().callFunction(
                          params.named_obj.object_type, id, params.file.file_name,
                          params.file.file_volfmt, ZAM::ZAM_SERIAL);
                    });
                  });
}

}  // namespace Veltra
