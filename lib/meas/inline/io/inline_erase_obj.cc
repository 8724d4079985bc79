// The ERASE_NAMED_OBJECT measurement (see inline_erase_obj.h).
#include "meas/inline/io/inline_erase_obj.h"

#include <ostream>

#include "named_objmap.h"
#include "zam_stdio.h"

namespace Veltra {

namespace InlineEraseNamedObjEnv {

namespace {
bool registered = false;
}

const std::string name = "ERASE_NAMED_OBJECT";

bool registerAll() {
  return registerMeasurement<InlineEraseNamedObj, InlineEraseNamedObjParams>(registered, name);
}

}  // namespace InlineEraseNamedObjEnv

InlineEraseNamedObjParams::InlineEraseNamedObjParams(ZAM::XMLReader& xml_in,
                                                     const std::string& path)
    : NamedObjMeasParams(xml_in, path, "InlineEraseNamedObjParams") {}

void InlineEraseNamedObj::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  static const NamedObjMeasText text = {"erase_named_obj", ": object erase", ": cast error",
                                        ": error message: "};
  const std::string& id = params.named_obj.object_id;
  runNamedObjMeas(InlineEraseNamedObjEnv::name, text, update_no, xml_out,
                  "Attempt to erase object name = " + id, &id, [&] {
                    TheNamedObjMap::Instance().erase(id);
                    ZARIR::cout << "Object erased" << std::endl;
                  });
}

}  // namespace Veltra
