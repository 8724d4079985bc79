// The XML_WRITE_NAMED_OBJECT measurement.
// Writes a named object as an XML document through the XML write map
// (xml_write_obj_funcmap.h), chosen by object_type.
//
// Entry:  NamedObject (object_id, object_type), File (file_name).
// Output: <xml_write_named_obj> update_no, object_id.
// Lines:  "XML_WRITE_NAMED_OBJECT: object writer", "Attempt to write object
//         name = ID", "Object successfully written: time= S secs", "...
//         ran successfully".
// Failures (code 1): "XML_WRITE_NAMED_OBJECT: error message: " and the
// text, or "XML_WRITE_NAMED_OBJECT: cast error".
//
// InlineXMLWriteNamedObjParams(xml, path)  collective: the entry at path (named_obj_frame.h); a
//     text exception prints "InlineXMLWriteNamedObjParams: caught Exception reading XML: " and the
//     text and ends the job through ZAM::fatal.
// InlineXMLWriteNamedObjEnv::registerAll()  registers the key "XML_WRITE_NAMED_OBJECT" (after the
//     XML write map) once; later calls return true at once.
#ifndef VELTRA_INLINE_XML_WRITE_OBJ_H
#define VELTRA_INLINE_XML_WRITE_OBJ_H

#include <string>

#include "meas/inline/io/named_obj_frame.h"
#include "meas/inline/measurement_frame.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace InlineXMLWriteNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineXMLWriteNamedObjEnv

struct InlineXMLWriteNamedObjParams : NamedObjMeasParams<ObjIdType_t, ObjFile_t> {
  InlineXMLWriteNamedObjParams() {}
  InlineXMLWriteNamedObjParams(ZAM::XMLReader& xml_in, const std::string& path);
};

class InlineXMLWriteNamedObj : public InlineMeasurementOf<InlineXMLWriteNamedObjParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
