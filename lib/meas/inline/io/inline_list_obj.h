// The LIST_NAMED_OBJECT measurement.
// Lists the ids held in the named-object map.
//
// Entry:  no groups beyond Name and Frequency.
// Output: <list_named_obj> update_no.
// Lines:  "LIST_NAMED_OBJECT: object list", "Attempt to list all object
//         names", "Available Keys are : ", every id on its own line in
//         ascending byte order (B before a before b), "LIST_NAMED_OBJECT:
//         ran successfully".
//
// InlineListNamedObjParams  the declared record of the entry, without
//     members. A text exception while the entry is read prints
//     "InlineListNamedObjParams: caught Exception reading XML: " and the
//     text and ends the job through ZAM::fatal.
// InlineListNamedObjEnv::registerAll()  registers the key "LIST_NAMED_OBJECT" once; later calls
//     return true at once.
#ifndef VELTRA_INLINE_LIST_OBJ_H
#define VELTRA_INLINE_LIST_OBJ_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_obj_frame.h"

namespace Veltra {

namespace InlineListNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineListNamedObjEnv

struct InlineListNamedObjParams {
  static const RecordLayout<InlineListNamedObjParams>& layout();
};
VELTRA_RECORD_IO(InlineListNamedObjParams)

class InlineListNamedObj
    : public NamedObjMeasurement<InlineListNamedObj, InlineListNamedObjParams> {
 public:
  static constexpr const char* kKey = "LIST_NAMED_OBJECT";
  static constexpr const char* kGroup = "list_named_obj";
  using NamedObjMeasurement::NamedObjMeasurement;

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
