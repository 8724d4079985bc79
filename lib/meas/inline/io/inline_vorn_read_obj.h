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
// InlineVORNReadNamedObjParams(xml, path)  collective: the entry at path (named_obj_frame.h); a
//     text exception prints "InlineVORNReadNamedObjParams: caught Exception reading XML: " and the
//     text and ends the job through ZAM::fatal.
// InlineVORNReadNamedObjEnv::registerAll()  registers the key "VORN_READ_NAMED_OBJECT" (after the
//     VORN read map) once; later calls return true at once.
#ifndef VELTRA_INLINE_VORN_READ_OBJ_H
#define VELTRA_INLINE_VORN_READ_OBJ_H

#include <string>

#include "meas/inline/io/named_obj_frame.h"
#include "meas/inline/measurement_frame.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace InlineVORNReadNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineVORNReadNamedObjEnv

struct InlineVORNReadNamedObjParams : NamedObjMeasParams<ObjIdType_t, ObjFile_t> {
  InlineVORNReadNamedObjParams() {}
  InlineVORNReadNamedObjParams(ZAM::XMLReader& xml_in, const std::string& path);
};

class InlineVORNReadNamedObj : public InlineMeasurementOf<InlineVORNReadNamedObjParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
