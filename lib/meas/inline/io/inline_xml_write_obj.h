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
// InlineXMLWriteNamedObjParams  the declared record of the entry:
//     NamedObject (ObjIdType_t) and File (ObjFile_t, named_obj_frame.h). A
//     text exception while the entry is read prints
//     "InlineXMLWriteNamedObjParams: caught Exception reading XML: " and the
//     text and ends the job through ZAM::fatal.
// InlineXMLWriteNamedObjEnv::registerAll()  registers the key "XML_WRITE_NAMED_OBJECT" (after the
//     XML write map) once; later calls return true at once.
#ifndef VELTRA_INLINE_XML_WRITE_OBJ_H
#define VELTRA_INLINE_XML_WRITE_OBJ_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_obj_frame.h"

namespace Veltra {

namespace InlineXMLWriteNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineXMLWriteNamedObjEnv

struct InlineXMLWriteNamedObjParams
    : NamedObjParams<InlineXMLWriteNamedObjParams, ObjIdType_t, ObjFile_t> {
  static constexpr const char* kRecord = "InlineXMLWriteNamedObjParams";
};
VELTRA_RECORD_IO(InlineXMLWriteNamedObjParams)

class InlineXMLWriteNamedObj
    : public NamedObjMeasurement<InlineXMLWriteNamedObj, InlineXMLWriteNamedObjParams> {
 public:
  static constexpr const char* kKey = "XML_WRITE_NAMED_OBJECT";
  static constexpr const char* kGroup = "xml_write_named_obj";
  using NamedObjMeasurement::NamedObjMeasurement;

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
