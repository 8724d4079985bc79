// The NERSC_WRITE_NAMED_OBJECT measurement.
// Writes a named gauge field as a NERSC archive gauge file (nersc_io.h,
// default header: lattice extents, periodic boundaries, the checksum, mean
// plaquette and link trace of the field written), which the NERSC start
// reads back. The object's XML does not reach the file.
//
// Entry:  NamedObject (object_id), File (file_name).
// Output: <nersc_write_named_obj> update_no, object_id.
// Lines:  "NERSC_WRITE_NAMED_OBJECT: object writer", "Attempt to write
//         object name = ID", "Object successfully written: time= S secs"
//         (the file write only), "... ran successfully".
// Failures (code 1): "NERSC_WRITE_NAMED_OBJECT: error message: " and the
// text (unknown id), "NERSC_WRITE_NAMED_OBJECT: cast error" (not a gauge
// field); the writer's own failures end the job inside it.
//
// InlineNERSCWriteNamedObjParams  the declared record of the entry:
//     NamedObject (ObjId_t) and File (ObjFile_t, named_obj_frame.h). A text
//     exception while the entry is read prints
//     "InlineNERSCWriteNamedObjParams: caught Exception reading XML: " and
//     the text and ends the job through ZAM::fatal.
// InlineNERSCWriteNamedObjEnv::registerAll()  registers the key "NERSC_WRITE_NAMED_OBJECT" once;
//     later calls return true at once.
#ifndef VELTRA_INLINE_NERSC_WRITE_OBJ_H
#define VELTRA_INLINE_NERSC_WRITE_OBJ_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_obj_frame.h"

namespace Veltra {

namespace InlineNERSCWriteNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineNERSCWriteNamedObjEnv

struct InlineNERSCWriteNamedObjParams
    : NamedObjParams<InlineNERSCWriteNamedObjParams, ObjId_t, ObjFile_t> {
  static constexpr const char* kRecord = "InlineNERSCWriteNamedObjParams";
};
VELTRA_RECORD_IO(InlineNERSCWriteNamedObjParams)

class InlineNERSCWriteNamedObj
    : public NamedObjMeasurement<InlineNERSCWriteNamedObj, InlineNERSCWriteNamedObjParams> {
 public:
  static constexpr const char* kKey = "NERSC_WRITE_NAMED_OBJECT";
  static constexpr const char* kGroup = "nersc_write_named_obj";
  using NamedObjMeasurement::NamedObjMeasurement;

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
