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
// InlineVORNWriteNamedObjParams(xml, path)  collective: the entry at path (named_obj_frame.h); a
//     text exception prints "InlineVORNWriteNamedObjParams: caught Exception reading XML: " and the
//     text and ends the job through ZAM::fatal.
// InlineVORNWriteNamedObjEnv::registerAll()  registers the key "VORN_WRITE_NAMED_OBJECT" (after the
//     VORN write map) once; later calls return true at once.
#ifndef VELTRA_INLINE_VORN_WRITE_OBJ_H
#define VELTRA_INLINE_VORN_WRITE_OBJ_H

#include <string>

#include "meas/inline/io/named_obj_frame.h"
#include "meas/inline/measurement_frame.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace InlineVORNWriteNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineVORNWriteNamedObjEnv

struct InlineVORNWriteNamedObjParams : NamedObjMeasParams<ObjIdType_t, ObjVolfmtFile_t> {
  InlineVORNWriteNamedObjParams() {}
  InlineVORNWriteNamedObjParams(ZAM::XMLReader& xml_in, const std::string& path);
};

class InlineVORNWriteNamedObj : public InlineMeasurementOf<InlineVORNWriteNamedObjParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
