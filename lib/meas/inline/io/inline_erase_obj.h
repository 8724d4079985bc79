// The ERASE_NAMED_OBJECT measurement.
// Erases a named object from the named-object map.
//
// Entry:  NamedObject (object_id).
// Output: <erase_named_obj> update_no, object_id.
// Lines:  "ERASE_NAMED_OBJECT: object erase", "Attempt to erase object name
//         = ID", "Object erased", "ERASE_NAMED_OBJECT: ran successfully".
// An id not held prints "ERASE_NAMED_OBJECT: error message:
// NamedObjectMap::erase : erasing unknown id = ID" and ends the job through
// ZAM::fatal.
//
// InlineEraseNamedObjParams(xml, path)  collective: the entry at path (named_obj_frame.h); a text
//     exception prints "InlineEraseNamedObjParams: caught Exception reading XML: " and the text and
//     ends the job through ZAM::fatal.
// InlineEraseNamedObjEnv::registerAll()  registers the key "ERASE_NAMED_OBJECT" once; later calls
//     return true at once.
#ifndef VELTRA_INLINE_ERASE_OBJ_H
#define VELTRA_INLINE_ERASE_OBJ_H

#include <string>

#include "meas/inline/io/named_obj_frame.h"
#include "meas/inline/measurement_frame.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace InlineEraseNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineEraseNamedObjEnv

struct InlineEraseNamedObjParams : NamedObjMeasParams<ObjId_t, NoGroup_t> {
  InlineEraseNamedObjParams() {}
  InlineEraseNamedObjParams(ZAM::XMLReader& xml_in, const std::string& path);
};

class InlineEraseNamedObj : public InlineMeasurementOf<InlineEraseNamedObjParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
