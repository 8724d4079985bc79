// The NPR_VERTEX measurement: the vertex functions (meas/hadron/
// npr_vertex_w.h) of one stored forward propagator on the links of a
// fermion state of a stored gauge field, every path up to links_max links
// kept, written to a lattice record file.
//
// Entry:  <elem><Name>NPR_VERTEX</Name>[<Frequency>1</Frequency>]
//           <Param><version>1</version>[<FermState/>]<links_max/></Param>
//           <NamedObject><gauge_id/><prop_id/><file_name/></NamedObject>
//           [<xml_file/>]</elem>
// Output: <NprVertex> update_no, ProgramInfo, Output_version (2), Input,
//         Config_info, Observables (plaquettes of the state's links),
//         ForwardProp (PropXML, PropRecordXML, PropCheck: the time-slice
//         norms of the propagator along direction 3) </NprVertex>; with a
//         non-empty xml_file the block goes to that file and the main
//         output holds update_no and xml_file.
// File:   file_name, a single-file lattice record file: file XML
//         <NprVertex> Param, ForwardProp, PropSource, Config </NprVertex>,
//         then the Vertex records in the order of the paths.
//
// InlineNprVertexParams  the declared record of the entry. Param reads
//     version, then FermState (the periodic fermion state when absent),
//     then refuses a version other than 1 ("NPR_VERTEX: input parameter
//     version N unsupported."), then links_max, which must lie in 0..65535
//     (the parameter check's message); all end the job with code 1. A text
//     exception while reading prints "InlineNprVertexParams: Caught
//     Exception reading XML: " and the text (code 1). Param is written as
//     version 1, links_max, the FermState group's XML.
// InlineNprVertex  the run, collective. Ends the job (code 1) after
//     "NPR_VERTEX" with ": caught dynamic cast error" / ": map call
//     failed: " (gauge field, fermion state) and ": forward prop: error
//     message: " (the propagator and its headers); a record file that must
//     not be written or cannot be written ends it with "NPR_VERTEX: ..."
//     naming the file.
// InlineNprVertexEnv::registerAll()  the fermion states, then the key,
//     once; later calls return true.
#ifndef VELTRA_INLINE_NPR_VERTEX_W_H
#define VELTRA_INLINE_NPR_VERTEX_W_H

#include <string>

#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineNprVertexEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineNprVertexEnv

// The largest links_max: the count is passed on in 16 bits.
const int kNprVertexMaxLinks = 65535;

struct InlineNprVertexParams {
  struct Param_t {
    Param_t();
    int version = 1;  // as read; only 1 is accepted
    int links_max = 0;
    GroupXML_t cfs;
    static const RecordLayout<Param_t>& layout();
  } param;

  struct NamedObject_t {
    std::string gauge_id;
    std::string prop_id;
    std::string file_name;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;

  std::string xml_file;

  static const RecordLayout<InlineNprVertexParams>& layout();
};
VELTRA_RECORD_IO(InlineNprVertexParams::Param_t)
VELTRA_RECORD_IO(InlineNprVertexParams::NamedObject_t)
VELTRA_RECORD_IO(InlineNprVertexParams)

class InlineNprVertex : public InlineMeasurement<InlineNprVertexParams> {
 public:
  static const MeasurementShape& shape();
  InlineNprVertex(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
