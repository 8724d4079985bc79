// The VORN_READ_NAMED_OBJECT measurement.
// Reads a lattice record file into a new named object through the VORN
// read map (vorn_read_obj_funcmap.h), chosen by object_type.
//
// Entry:  <elem><Name>VORN_READ_NAMED_OBJECT</Name>[<Frequency>..</Frequency>]
//           <NamedObject><object_id>..</object_id><object_type>..</object_type></NamedObject>
//           <File><file_name>..</file_name></File></elem>
// Output: <vorn_read_named_obj> update_no, object_id.
// Lines:  "VORN_READ_NAMED_OBJECT: object reader", "Attempt to read object
//         name = ID", the reader's own lines, "Object successfully read:
//         time= S secs", "VORN_READ_NAMED_OBJECT: ran successfully".
// Failures (code 1): a text exception prints "VORN_READ_NAMED_OBJECT: map
// call failed: " and the text (an object_type the map lacks: the map's key
// listing first, then "FunctionMap error: unknown identifier: id = TYPE";
// an id already held: the map's duplicate-id text), a cast error
// "VORN_READ_NAMED_OBJECT: caught dynamic cast error".
//
// InlineVORNReadNamedObjParams  the declared record of the entry:
//     NamedObject (ObjIdType_t) and File (ObjFile_t, named_obj_frame.h). A
//     text exception while the entry is read prints
//     "InlineVORNReadNamedObjParams: caught Exception reading XML: " and the
//     text and ends the job through ZAM::fatal.
// InlineVORNReadNamedObjEnv::registerAll()  registers the key "VORN_READ_NAMED_OBJECT" (after the
//     VORN read map) once; later calls return true at once.
#ifndef VELTRA_INLINE_VORN_READ_OBJ_H
#define VELTRA_INLINE_VORN_READ_OBJ_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_obj_frame.h"

namespace Veltra {

namespace InlineVORNReadNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineVORNReadNamedObjEnv

struct InlineVORNReadNamedObjParams
    : NamedObjParams<InlineVORNReadNamedObjParams, ObjIdType_t, ObjFile_t> {
  static constexpr const char* kRecord = "InlineVORNReadNamedObjParams";
};
VELTRA_RECORD_IO(InlineVORNReadNamedObjParams)

class InlineVORNReadNamedObj
    : public NamedObjMeasurement<InlineVORNReadNamedObj, InlineVORNReadNamedObjParams> {
 public:
  static constexpr const char* kKey = "VORN_READ_NAMED_OBJECT";
  static constexpr const char* kGroup = "vorn_read_named_obj";
  using NamedObjMeasurement::NamedObjMeasurement;

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
