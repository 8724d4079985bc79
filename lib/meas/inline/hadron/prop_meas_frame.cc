// The shared parts of the propagator measurements (see prop_meas_frame.h).
#include "meas/inline/hadron/prop_meas_frame.h"

#include <sstream>

#include "core/named_objmap.h"
#include "meas/inline/measurement_frame.h"

namespace Veltra {

// Builds the pieces that measurements on quark sources and propagators share: their shape, small
// XML groups, header checks and the record of a solved propagator. The kind that sourceKind finds
// in a source's record decides which tags writePropagatorRecord writes and which root it copies
// from.
MeasurementShape propMeasShape(const std::string& key, const std::string& group,
                               const std::string& record, bool own_file,
                               const std::string& success_line) {
  MeasurementShape m = MeasurementShape::of(key, group).readPrefix(record + ": ");
  m.own_file = own_file;
  if (!success_line.empty()) m.ending(MeasurementShape::kSuccess).successLine(success_line);
  return m;
}

void idFileXML(ZAM::XMLBufferWriter& file_xml, const std::string& root) {
  ZAM::push(file_xml, root);
  ZAM::write(file_xml, "id", int(0));
  ZAM::pop(file_xml);
}

std::string stateInfoText(ZAM::XMLReader& top, const std::string& path) {
  // Several matches are treated like none, because a reader opened at an ambiguous path has no
  // single element to copy.
  if (top.count(path) == 1) {
    ZAM::XMLReader state(top, path);
    std::ostringstream os;
    state.print(os);
    return os.str();
  }
  ZAM::XMLBufferWriter empty;
  ZAM::push(empty, "StateInfo");
  ZAM::pop(empty);
  return empty.printCurrentContext();
}

void writeRelaxation(ZAM::XMLWriter& xml_out, int ncg_had) {
  ZAM::push(xml_out, "Relaxation_Iterations");
  ZAM::write(xml_out, "ncg_had", ncg_had);
  ZAM::pop(xml_out);
}

int checkedDecayDir(int j_decay) {
  if (j_decay < 0 || j_decay >= ZAM::Nd)
    throw std::string("j_decay = " + std::to_string(j_decay) +
                      " in the source header is not a direction 0..3\n");
  return j_decay;
}

SourceKind sourceKind(ZAM::XMLReader& record) {
  // MakeSource is tested first, so a record holding both roots counts as ordinary.
  if (record.count("/MakeSource") > 0) return SourceKind::Ordinary;
  if (record.count("/SequentialSource") > 0) return SourceKind::Sequential;
  throw std::string("No appropriate header found");
}

void writePropagatorRecord(ZAM::XMLBufferWriter& rec, SourceKind kind, const VeltraProp_t& param,
                           const std::string& state_info, ZAM::XMLReader& source_record) {
  const bool ordinary = kind == SourceKind::Ordinary;
  ZAM::push(rec, ordinary ? "Propagator" : "SequentialProp");
  write(rec, ordinary ? "ForwardProp" : "SeqProp", param);
  // A sequential record gets no state text; state_info is ignored for that kind.
  if (ordinary) rec.writeXML(state_info);
  // The kind must come from this same record, otherwise the root opened here does not exist.
  // Copying the children drops the MakeSource or SequentialSource tag itself.
  ZAM::XMLReader children(source_record, ordinary ? "/MakeSource" : "/SequentialSource");
  rec << children;
  ZAM::pop(rec);
}

}  // namespace Veltra
