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
// InlineYONTWriteNamedObjParams(xml, path)  collective: the entry at path (named_obj_frame.h); a
//     text exception (a slab outside the lattice among them) prints
//     "InlineYONTWriteNamedObjParams: caught Exception reading XML: " and the text and ends the job
//     through ZAM::fatal.
// InlineYONTWriteNamedObjEnv::registerAll()  registers the key "YONT_WRITE_NAMED_OBJECT" (after
//     the YONT write map) once; later calls return true at once.
#ifndef VELTRA_INLINE_YONT_WRITE_OBJ_H
#define VELTRA_INLINE_YONT_WRITE_OBJ_H

#include <string>

#include "meas/inline/io/named_obj_frame.h"
#include "meas/inline/measurement_frame.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace InlineYONTWriteNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineYONTWriteNamedObjEnv

struct InlineYONTWriteNamedObjParams : NamedObjMeasParams<ObjIdType_t, ObjSlabFile_t> {
  InlineYONTWriteNamedObjParams() {}
  InlineYONTWriteNamedObjParams(ZAM::XMLReader& xml_in, const std::string& path);
};

class InlineYONTWriteNamedObj : public InlineMeasurementOf<InlineYONTWriteNamedObjParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
