// The VORN_WRITE_ERASE_NAMED_OBJECT measurement (see
// inline_vorn_write_erase_obj.h).
#include "meas/inline/io/inline_vorn_write_erase_obj.h"

#include <ostream>

#include "meas/inline/io/vorn_write_obj_funcmap.h"
#include "named_objmap.h"
#include "zam_stdio.h"

namespace Veltra {

namespace InlineVORNWriteEraseNamedObjEnv {

namespace {
bool registered = false;
}

const std::string name = "VORN_WRITE_ERASE_NAMED_OBJECT";

bool registerAll() {
  return registerMeasurement<InlineVORNWriteEraseNamedObj, InlineVORNWriteEraseNamedObjParams>(
      registered, name, {VORNWriteObjCallMapEnv::registerAll});
}

}  // namespace InlineVORNWriteEraseNamedObjEnv

InlineVORNWriteEraseNamedObjParams::InlineVORNWriteEraseNamedObjParams(ZAM::XMLReader& xml_in,
                                                                       const std::string& path)
    : NamedObjMeasParams(xml_in, path, "InlineVORNWriteEraseNamedObjParams") {}

void InlineVORNWriteEraseNamedObj::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  static const NamedObjMeasText text = {"vorn_write_erase_named_obj", ": object writer",
                                        ": cast error", ": error message: "};
  const std::string& id = params.named_obj.object_id;
  runNamedObjMeas(InlineVORNWriteEraseNamedObjEnv::name, text, update_no, xml_out,
                  "Attempt to write then delete an object name = " + id, &id, [&] {
                    timedWork("Object successfully written: time= ", [&] {
                      TheVORNWriteObjFuncMap::Instance().callFunction(
                          params.named_obj.object_type, id, params.file.file_name,
                          params.file.file_volfmt, ZAM::ZAM_SERIAL);
                    });
                    // Reached only when every record was written.
                    TheNamedObjMap::Instance().erase(id);
                    ZARIR::cout << "Object erased" << std::endl;
                  });
}

}  // namespace Veltra
