// The VORN_WRITE_ERASE_NAMED_OBJECT measurement.
// Writes a named object as a lattice record file (as
// VORN_WRITE_NAMED_OBJECT does), then erases it from the named-object map.
//
// Entry:  as VORN_WRITE_NAMED_OBJECT.
// Output: <vorn_write_erase_named_obj> update_no, object_id.
// Lines:  "VORN_WRITE_ERASE_NAMED_OBJECT: object writer", "Attempt to write
//         then delete an object name = ID", "Object successfully written:
//         time= S secs", "Object erased", "... ran successfully".
// The object is erased only after the whole file was written; a write that
// failed ends the job with the object still held. Failures (code 1):
// "VORN_WRITE_ERASE_NAMED_OBJECT: error message: " and the text, or
// "VORN_WRITE_ERASE_NAMED_OBJECT: cast error".
//
// InlineVORNWriteEraseNamedObjParams  the declared record of the entry:
//     NamedObject (ObjIdType_t) and File (ObjVolfmtFile_t,
//     named_obj_frame.h). A text exception while the entry is read prints
//     "InlineVORNWriteEraseNamedObjParams: caught Exception reading XML: "
//     and the text and ends the job through ZAM::fatal.
// InlineVORNWriteEraseNamedObjEnv::registerAll()  registers the key "VORN_WRITE_ERASE_NAMED_OBJECT"
//     (after the VORN write map) once; later calls return true at once.
#ifndef VELTRA_INLINE_VORN_WRITE_ERASE_OBJ_H
#define VELTRA_INLINE_VORN_WRITE_ERASE_OBJ_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_obj_frame.h"

namespace Veltra {

namespace InlineVORNWriteEraseNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineVORNWriteEraseNamedObjEnv

struct InlineVORNWriteEraseNamedObjParams
    : NamedObjParams<InlineVORNWriteEraseNamedObjParams, ObjIdType_t, ObjVolfmtFile_t> {
  static constexpr const char* kRecord = "InlineVORNWriteEraseNamedObjParams";
};
VELTRA_RECORD_IO(InlineVORNWriteEraseNamedObjParams)

class InlineVORNWriteEraseNamedObj
    : public NamedObjMeasurement<InlineVORNWriteEraseNamedObj, InlineVORNWriteEraseNamedObjParams> {
 public:
  static constexpr const char* kKey = "VORN_WRITE_ERASE_NAMED_OBJECT";
  static constexpr const char* kGroup = "vorn_write_erase_named_obj";
  using NamedObjMeasurement::NamedObjMeasurement;

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
