// Helpers of the spectroscopy measurement tests: sink-smeared propagators
// stored in the named-object map with the record XML a sink smearing
// leaves (root SinkSmear with PropSink, ForwardProp and PropSource), the
// measurement entries of HADRON_SPECTRUM and MESON_SPECTRUM, and one run
// of a measurement list into a buffer.
#ifndef VELTRA_TESTS_HADRON_MEAS_TEST_UTIL_H
#define VELTRA_TESTS_HADRON_MEAS_TEST_UTIL_H

#include <sstream>
#include <string>
#include <vector>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/inline_aggregate.h"
#include "meas/inline/io/named_gauge_field.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace spectest {

// How one stored propagator was made, as its record says.
struct Record {
  std::string source_type = "POINT_SOURCE";
  std::string sink_type = "POINT_SINK";
  int j_decay = 3;
  int t_source = 3;
  std::string t_srce = "0 0 0 3";
  // The mass elements of the action and its boundary.
  std::string mass = "<Mass>0.1</Mass>";
  std::string boundary = "1 1 1 -1";
  // Displacement groups inside Source and Sink ("" for none).
  std::string source_disp = "<Displacement><DisplacementType>NONE</DisplacementType></Displacement>";
  std::string sink_disp = "<Displacement><DisplacementType>NONE</DisplacementType></Displacement>";
};

inline std::string recordXML(const Record& r) {
  std::ostringstream os;
  os << "<SinkSmear><PropSink><version>5</version><Sink><version>2</version><SinkType>"
     << r.sink_type << "</SinkType><j_decay>" << r.j_decay << "</j_decay>" << r.sink_disp
     << "</Sink></PropSink>"
     << "<ForwardProp><version>9</version><quarkSpinType>FULL</quarkSpinType><obsvP>true</obsvP>"
     << "<FermionAction><FermAct>WILSON</FermAct>" << r.mass << "<boundary>" << r.boundary
     << "</boundary></FermionAction><InvertParam><invType>CG_INVERTER</invType>"
     << "<RsdCG>1e-08</RsdCG><MaxCG>100</MaxCG></InvertParam></ForwardProp>"
     << "<PropSource><version>6</version><Source><version>2</version><SourceType>"
     << r.source_type << "</SourceType><j_decay>" << r.j_decay << "</j_decay><t_srce>"
     << r.t_srce << "</t_srce><t_source>" << r.t_source << "</t_source>" << r.source_disp
     << "</Source></PropSource></SinkSmear>";
  return os.str();
}

// Stores q under id with the record of r (an id already held is replaced).
inline void storeProp(const std::string& id, const ZAM::LatticePropagator& q, const Record& r) {
  Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
  if (map.check(id)) map.erase(id);
  map.create<ZAM::LatticePropagator>(id);
  map.getData<ZAM::LatticePropagator>(id) = q;
  ZAM::XMLBufferWriter file_xml, record_xml;
  ZAM::push(file_xml, "SinkSmear");
  ZAM::pop(file_xml);
  record_xml.writeXML(recordXML(r));
  map.get(id).setFileXML(file_xml);
  map.get(id).setRecordXML(record_xml);
}

// Stores u under id (an id already held is replaced).
inline void storeGauge(const std::string& id, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
  if (map.check(id)) map.erase(id);
  ZAM::XMLBufferWriter record;
  ZAM::push(record, "unit");
  ZAM::pop(record);
  Veltra::storeGaugeField(id, u, record);
}

struct HadSpec {
  bool meson = true, current = true, baryon = true, time_rev = false, avg = false;
  int mom2_max = 1;
  std::string gauge_id = "gauge";
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string xml_file;
  int version = 1;
};

inline const char* flag(bool b) { return b ? "true" : "false"; }

inline std::string entry(const HadSpec& h) {
  std::ostringstream os;
  os << "<elem><Name>HADRON_SPECTRUM</Name><Frequency>1</Frequency><Param><version>" << h.version
     << "</version><MesonP>" << flag(h.meson) << "</MesonP><CurrentP>" << flag(h.current)
     << "</CurrentP><BaryonP>" << flag(h.baryon) << "</BaryonP><time_rev>" << flag(h.time_rev)
     << "</time_rev><mom2_max>" << h.mom2_max << "</mom2_max><avg_equiv_mom>" << flag(h.avg)
     << "</avg_equiv_mom></Param><NamedObject><gauge_id>" << h.gauge_id
     << "</gauge_id><sink_pairs>";
  for (const auto& p : h.pairs)
    os << "<elem><first_id>" << p.first << "</first_id><second_id>" << p.second
       << "</second_id></elem>";
  os << "</sink_pairs></NamedObject>";
  if (!h.xml_file.empty()) os << "<xml_file>" << h.xml_file << "</xml_file>";
  os << "</elem>";
  return os.str();
}

struct Term {
  std::string first_id, second_id;
  std::string source_ins = "<SpinInsertionType>NONE</SpinInsertionType>";
  std::string sink_ins = "<SpinInsertionType>NONE</SpinInsertionType>";
  double factor = 1;
};
inline std::string gammaIns(const std::string& key, int g) {
  return "<SpinInsertionType>" + key + "</SpinInsertionType><gamma>" + std::to_string(g) +
         "</gamma>";
}

inline std::string mesonEntry(const std::vector<std::vector<Term>>& correlators,
                              int mom2_max = 1, const std::string& xml_file = "") {
  std::ostringstream os;
  os.precision(17);
  os << "<elem><Name>MESON_SPECTRUM</Name><Param><version>1</version><mom2_max>" << mom2_max
     << "</mom2_max><avg_equiv_mom>false</avg_equiv_mom></Param><NamedObject>"
     << "<gauge_id>gauge</gauge_id><correlators>";
  for (size_t c = 0; c < correlators.size(); ++c) {
    os << "<elem><source_particle>pion</source_particle><source_wavetype>S</source_wavetype>"
       << "<sink_particle>pion" << c << "</sink_particle><sink_wavetype>S</sink_wavetype>"
       << "<correlator_terms>";
    for (const Term& t : correlators[c])
      os << "<elem><first_id>" << t.first_id << "</first_id><second_id>" << t.second_id
         << "</second_id><SourceSpinInsertion>" << t.source_ins << "</SourceSpinInsertion>"
         << "<SinkSpinInsertion>" << t.sink_ins << "</SinkSpinInsertion><factor>" << t.factor
         << "</factor></elem>";
    os << "</correlator_terms></elem>";
  }
  os << "</correlators></NamedObject>";
  if (!xml_file.empty()) os << "<xml_file>" << xml_file << "</xml_file>";
  os << "</elem>";
  return os.str();
}

// The measurements of the entries, made as the main program makes them,
// each run with update number 0 inside `root` of the returned buffer.
inline void run(const std::string& entries, ZAM::XMLBufferWriter& out) {
  Veltra::InlineAggregateEnv::registerAll();
  std::istringstream is("<InlineMeasurements>" + entries + "</InlineMeasurements>");
  ZAM::XMLReader r(is);
  ZAM::multi1d<Veltra::Handle<Veltra::AbsInlineMeasurement>> list;
  ZAM::read(r, "/InlineMeasurements", list);
  ZAM::push(out, "root");
  for (int k = 0; k < list.size(); ++k) {
    ZAM::push(out, "elem");
    (*list[k])(0, out);
    ZAM::pop(out);
  }
  ZAM::pop(out);
}

}  // namespace spectest

#endif
