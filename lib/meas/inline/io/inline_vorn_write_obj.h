// The VORN_WRITE_NAMED_OBJECT measurement.
// Writes a named object as a lattice record file through the VORN write
// map (vorn_write_obj_funcmap.h), chosen by object_type.
//
// Entry:  NamedObject (object_id, object_type), File (file_name and the
//         required file_volfmt: SINGLEFILE, MULTIFILE or PARTFILE).
// Output: <vorn_write_named_obj> update_no, object_id.
// Lines:  "VORN_WRITE_NAMED_OBJECT: object writer", "Attempt to write object
//         name = ID", "Object successfully written: time= S secs" (only
//         after every record was written), "... ran successfully".
// Failures (code 1): "VORN_WRITE_NAMED_OBJECT: error message: " and the
// text (unknown type, unknown id, a record the file writer refused),
// "VORN_WRITE_NAMED_OBJECT: cast error" (an object of another type).
//
// InlineVORNWriteNamedObjParams  the declared record of the entry:
//     NamedObject (ObjIdType_t) and File (ObjVolfmtFile_t,
//     named_obj_frame.h). A text exception while the entry is read prints
//     "InlineVORNWriteNamedObjParams: caught Exception reading XML: " and
//     the text and ends the job through ZAM::fatal.
// InlineVORNWriteNamedObjEnv::timedWrite(named_obj, file)  collective: the
//     write of the run (VORN_WRITE_ERASE_NAMED_OBJECT writes so too): the
//     object through the map, then the time line; failures as above, thrown.
// InlineVORNWriteNamedObjEnv::registerAll()  registers the key "VORN_WRITE_NAMED_OBJECT" (after the
//     VORN write map) once; later calls return true at once.
#ifndef VELTRA_INLINE_VORN_WRITE_OBJ_H
#define VELTRA_INLINE_VORN_WRITE_OBJ_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_obj_frame.h"

namespace Veltra {

namespace InlineVORNWriteNamedObjEnv {
extern const std::string name;
bool registerAll();
void timedWrite(const ObjIdType_t& named_obj, const ObjVolfmtFile_t& file);
}  // namespace InlineVORNWriteNamedObjEnv

struct InlineVORNWriteNamedObjParams
    : NamedObjParams<InlineVORNWriteNamedObjParams, ObjIdType_t, ObjVolfmtFile_t> {
  static constexpr const char* kRecord = "InlineVORNWriteNamedObjParams";
};
VELTRA_RECORD_IO(InlineVORNWriteNamedObjParams)

class InlineVORNWriteNamedObj
    : public NamedObjMeasurement<InlineVORNWriteNamedObj, InlineVORNWriteNamedObjParams> {
 public:
  static constexpr const char* kKey = "VORN_WRITE_NAMED_OBJECT";
  static constexpr const char* kGroup = "vorn_write_named_obj";
  using NamedObjMeasurement::NamedObjMeasurement;

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
