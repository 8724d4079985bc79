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
// InlineEraseNamedObjParams  the declared record of the entry: NamedObject
//     (ObjId_t, named_obj_frame.h). A text exception while the entry is read
//     prints "InlineEraseNamedObjParams: caught Exception reading XML: " and
//     the text and ends the job through ZAM::fatal.
// InlineEraseNamedObjEnv::registerAll()  registers the key "ERASE_NAMED_OBJECT" once; later calls
//     return true at once.
#ifndef VELTRA_INLINE_ERASE_OBJ_H
#define VELTRA_INLINE_ERASE_OBJ_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_obj_frame.h"

namespace Veltra {

namespace InlineEraseNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineEraseNamedObjEnv

struct InlineEraseNamedObjParams {
  ObjId_t named_obj;
  static const RecordLayout<InlineEraseNamedObjParams>& layout();
};
VELTRA_RECORD_IO(InlineEraseNamedObjParams)

class InlineEraseNamedObj
    : public NamedObjMeasurement<InlineEraseNamedObj, InlineEraseNamedObjParams> {
 public:
  static constexpr const char* kKey = "ERASE_NAMED_OBJECT";
  static constexpr const char* kGroup = "erase_named_obj";
  using NamedObjMeasurement::NamedObjMeasurement;

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
