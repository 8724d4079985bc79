// The YONT_WRITE_NAMED_OBJECT measurement.
// Writes a named object as a file of the predecessor program through the
// YONT write map (yont_write_obj_funcmap.h), chosen by object_type.
//
// Entry:  NamedObject (object_id, object_type), File (file_name and, for a
//         slab of a gauge field, trunc true with t_start, t_end, j_decay;
//         without trunc the whole lattice along direction 3).
// Output: <yont_write_named_obj> update_no, object_id.
// Lines:  "YONT_WRITE_NAMED_OBJECT: object writer", "Attempt to write object
//         name = ID", "Object successfully written: time= S secs", "... ran
//         successfully".
// Failures (code 1): "YONT_WRITE_NAMED_OBJECT: error message: " and the
// text (a type the map lacks, an unknown id, a propagator whose record XML
// names no kappa), or "YONT_WRITE_NAMED_OBJECT: cast error".
//
// InlineYONTWriteNamedObjParams  the declared record of the entry:
//     NamedObject (ObjIdType_t) and File (ObjSlabFile_t, named_obj_frame.h).
//     A text exception while the entry is read (a slab outside the lattice
//     among them: "File/ELEMENT = V lies outside LO..HI", slabInsideLattice)
//     prints "InlineYONTWriteNamedObjParams: caught Exception reading XML: "
//     and the text and ends the job through ZAM::fatal.
// InlineYONTWriteNamedObjEnv::registerAll()  registers the key "YONT_WRITE_NAMED_OBJECT" (after
//     the YONT write map) once; later calls return true at once.
#ifndef VELTRA_INLINE_YONT_WRITE_OBJ_H
#define VELTRA_INLINE_YONT_WRITE_OBJ_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_obj_frame.h"

namespace Veltra {

namespace InlineYONTWriteNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineYONTWriteNamedObjEnv

struct InlineYONTWriteNamedObjParams
    : NamedObjParams<InlineYONTWriteNamedObjParams, ObjIdType_t, ObjSlabFile_t> {
  static constexpr const char* kRecord = "InlineYONTWriteNamedObjParams";
  static const RecordLayout<InlineYONTWriteNamedObjParams>& layout();
};
VELTRA_RECORD_IO(InlineYONTWriteNamedObjParams)

class InlineYONTWriteNamedObj
    : public NamedObjMeasurement<InlineYONTWriteNamedObj, InlineYONTWriteNamedObjParams> {
 public:
  static constexpr const char* kKey = "YONT_WRITE_NAMED_OBJECT";
  static constexpr const char* kGroup = "yont_write_named_obj";
  using NamedObjMeasurement::NamedObjMeasurement;

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
