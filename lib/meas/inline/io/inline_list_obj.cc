// The LIST_NAMED_OBJECT measurement (see inline_list_obj.h).
#include "meas/inline/io/inline_list_obj.h"

#include "named_objmap.h"

namespace Veltra {

namespace InlineListNamedObjEnv {

namespace {
bool registered = false;
}

const std::string name = "LIST_NAMED_OBJECT";

bool registerAll() {
  return registerMeasurement<InlineListNamedObj, InlineListNamedObjParams>(registered, name);
}

}  // namespace InlineListNamedObjEnv

InlineListNamedObjParams::InlineListNamedObjParams(ZAM::XMLReader& xml_in, const std::string& path)
    : NamedObjMeasParams(xml_in, path, "InlineListNamedObjParams") {}

void InlineListNamedObj::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  static const NamedObjMeasText text = {"list_named_obj", ": object list", ": cast error",
                                        ": error message: "};
  runNamedObjMeas(InlineListNamedObjEnv::name, text, update_no, xml_out,
                  "Attempt to list all object names", nullptr,
                  [&] { TheNamedObjMap::Instance().dump(); });
}

}  // namespace Veltra
