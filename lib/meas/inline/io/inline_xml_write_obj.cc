// The XML_WRITE_NAMED_OBJECT measurement (see inline_xml_write_obj.h).
#include "meas/inline/io/inline_xml_write_obj.h"

#include "meas/inline/io/xml_write_obj_funcmap.h"

namespace Veltra {

namespace InlineXMLWriteNamedObjEnv {

namespace {
bool registered = false;
}

const std::string name = "XML_WRITE_NAMED_OBJECT";

bool registerAll() {
  return registerMeasurement<InlineXMLWriteNamedObj, InlineXMLWriteNamedObjParams>(
      registered, name, {XMLWriteObjCallMapEnv::registerAll});
}

}  // namespace InlineXMLWriteNamedObjEnv

InlineXMLWriteNamedObjParams::InlineXMLWriteNamedObjParams(ZAM::XMLReader& xml_in,
                                                           const std::string& path)
    : NamedObjMeasParams(xml_in, path, "InlineXMLWriteNamedObjParams") {}

void InlineXMLWriteNamedObj::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  static const NamedObjMeasText text = {"xml_write_named_obj", ": object writer", ": cast error",
                                        ": error message: "};
  const std::string& id = params.named_obj.object_id;
  runNamedObjMeas(InlineXMLWriteNamedObjEnv::name, text, update_no, xml_out,
                  "Attempt to write object name = " + id, &id, [&] {
                    timedWork("Object successfully written: time= ", [&] {
                      TheXMLWriteObjFuncMap::Instance().callFunction(params.named_obj.object_type,
                                                                     id, params.file.file_name);
                    });
                  });
}

}  // namespace Veltra
