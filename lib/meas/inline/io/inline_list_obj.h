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
// InlineListNamedObjParams(xml, path)  collective: the entry at path (named_obj_frame.h); a text
//     exception prints "InlineListNamedObjParams: caught Exception reading XML: " and the text and
//     ends the job through ZAM::fatal.
// InlineListNamedObjEnv::registerAll()  registers the key "LIST_NAMED_OBJECT" once; later calls
//     return true at once.
#ifndef VELTRA_INLINE_LIST_OBJ_H
#define VELTRA_INLINE_LIST_OBJ_H

#include <string>

#include "meas/inline/io/named_obj_frame.h"
#include "meas/inline/measurement_frame.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace InlineListNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineListNamedObjEnv

struct InlineListNamedObjParams : NamedObjMeasParams<NoGroup_t, NoGroup_t> {
  InlineListNamedObjParams() {}
  InlineListNamedObjParams(ZAM::XMLReader& xml_in, const std::string& path);
};

class InlineListNamedObj : public InlineMeasurementOf<InlineListNamedObjParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif
