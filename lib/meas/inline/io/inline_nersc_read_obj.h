// The NERSC_READ_NAMED_OBJECT measurement.
// Reads a NERSC archive gauge file (nersc_io.h, with its checks of
// checksum, plaquette and link trace) into a new named gauge field.
//
// Entry:  NamedObject (object_id), File (file_name).
// Output: <nersc_read_named_obj> update_no, object_id.
// Lines:  "NERSC_READ_NAMED_OBJECT: object reader", "Attempt to read object
//         name = ID", the header lines of the reader, "Object successfully
//         read: time= S secs" (the file read only), "... ran successfully".
// The object's file XML is the empty group <NERSC/>, its record XML the
// header as the group NERSC. The id is created after the file was read:
// an id already held prints "NERSC_READ_NAMED_OBJECT: error message: " and
// the map's duplicate-id text, code 1, and the old object stays.
//
// InlineNERSCReadNamedObjParams  the declared record of the entry:
//     NamedObject (ObjId_t) and File (ObjFile_t, named_obj_frame.h). A text
//     exception while the entry is read prints
//     "InlineNERSCReadNamedObjParams: caught Exception reading XML: " and
//     the text and ends the job through ZAM::fatal.
// InlineNERSCReadNamedObjEnv::registerAll()  registers the key "NERSC_READ_NAMED_OBJECT" once;
//     later calls return true at once.
#ifndef VELTRA_INLINE_NERSC_READ_OBJ_H
#define VELTRA_INLINE_NERSC_READ_OBJ_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_obj_frame.h"

namespace Veltra {

namespace InlineNERSCReadNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineNERSCReadNamedObjEnv

struct InlineNERSCReadNamedObjParams
    : NamedObjParams<InlineNERSCReadNamedObjParams, ObjId_t, ObjFile_t> {
  static constexpr const char* kRecord = "InlineNERSCReadNamedObjParams";
};
VELTRA_RECORD_IO(InlineNERSCReadNamedObjParams)

class InlineNERSCReadNamedObj
    : public NamedObjMeasurement<InlineNERSCReadNamedObj, InlineNERSCReadNamedObjParams> {
 public:
  static constexpr const char* kKey = "NERSC_READ_NAMED_OBJECT";
  static constexpr const char* kGroup = "nersc_read_named_obj";
  using NamedObjMeasurement::NamedObjMeasurement;

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
