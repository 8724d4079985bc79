// The YONT_READ_NAMED_OBJECT measurement.
// Reads a file of the predecessor program into a new named object through
// the YONT read map (yont_read_obj_funcmap.h), chosen by object_type.
//
// Entry:  NamedObject (object_id, object_type), File (file_name).
// Output: <yont_read_named_obj> update_no, object_id.
// Lines:  "YONT_READ_NAMED_OBJECT: object reader", "Attempt to read object
//         name = ID", "Attempt to read file name = FILE", "YONT Object
//         successfully read: time= S secs", "... ran successfully".
// Failures (code 1): "YONT_READ_NAMED_OBJECT: error message: " and the text
// (a type the map lacks, after its key listing; an id already held), or
// "YONT_READ_NAMED_OBJECT: cast error".
//
// InlineYONTReadNamedObjParams  the declared record of the entry:
//     NamedObject (ObjIdType_t) and File (ObjFile_t, named_obj_frame.h). A
//     text exception while the entry is read prints
//     "InlineYONTReadNamedObjParams: caught Exception reading XML: " and the
//     text and ends the job through ZAM::fatal.
// InlineYONTReadNamedObjEnv::registerAll()  registers the key "YONT_READ_NAMED_OBJECT" (after the
//     YONT read map) once; later calls return true at once.
#ifndef VELTRA_INLINE_YONT_READ_OBJ_H
#define VELTRA_INLINE_YONT_READ_OBJ_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_obj_frame.h"

namespace Veltra {

namespace InlineYONTReadNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineYONTReadNamedObjEnv

struct InlineYONTReadNamedObjParams
    : NamedObjParams<InlineYONTReadNamedObjParams, ObjIdType_t, ObjFile_t> {
  static constexpr const char* kRecord = "InlineYONTReadNamedObjParams";
};
VELTRA_RECORD_IO(InlineYONTReadNamedObjParams)

class InlineYONTReadNamedObj
    : public NamedObjMeasurement<InlineYONTReadNamedObj, InlineYONTReadNamedObjParams> {
 public:
  static constexpr const char* kKey = "YONT_READ_NAMED_OBJECT";
  static constexpr const char* kGroup = "yont_read_named_obj";
  using NamedObjMeasurement::NamedObjMeasurement;

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
