// The BUILDING_BLOCKS entries of the tests and the probe, and the stored
// objects they read.
//   storeProp(id, q, record)  q stored under id with that record XML.
//   storeBuildingBlocksInputs(u, F, B, t_srce)  stores u as "gauge", F as
//       "fwd" with a Propagator record (a point source at t_srce, slice
//       t_srce[3], j_decay 3) and B as "bkwd" with a SequentialProp record
//       (NUCL_U_UNPOL, t_sink 5, sink_mom 1 0 -1); ids already held are
//       replaced.
//   BBEntry  the entry's values; text() the entry.
//   runMeasurement(key, text, out)  makes the measurement of that key
//       from the entry and runs it into out with update number 0;
//       runEntry(text, out) that of BUILDING_BLOCKS.
//   outputOf(key, text)  the output of that run inside a root "out", with
//       the lines the run prints kept off the test's output.
//   Lattice48  a base of fixtures: the 4^3 x 8 lattice of these tests.
//   processTag()  "_npN" for N processes, for file names of one run.
//   fileText(file)  the whole text of a file.
//   expectHeadAndTail(text, head, tail)  text begins with head and ends
//       with tail (gtest expectations).
#ifndef VELTRA_TESTS_BUILDING_BLOCKS_MEAS_TEST_UTIL_H
#define VELTRA_TESTS_BUILDING_BLOCKS_MEAS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/handle.h"
#include "inline_test_util.h"
#include "core/named_objmap.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/inline_aggregate.h"
#include "meas/inline/io/named_gauge_field.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace bbmeastest {

// Stores q under id with that record XML (an id already held is replaced).
inline void storeProp(const std::string& id, const ZAM::LatticePropagator& q,
                      const std::string& record) {
  Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
  if (map.check(id)) map.erase(id);
  inlinetest::storeSource(id, q, record);
}

inline void storeBuildingBlocksInputs(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                                      const ZAM::LatticePropagator& F,
                                      const ZAM::LatticePropagator& B,
                                      const std::string& t_srce = "0 0 0 1") {
  Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
  if (map.check("gauge")) map.erase("gauge");
  ZAM::XMLBufferWriter gauge_record;
  ZAM::push(gauge_record, "unit");
  ZAM::pop(gauge_record);
  Veltra::storeGaugeField("gauge", u, gauge_record);
  const std::string t_source = t_srce.substr(t_srce.rfind(' ') + 1);
  storeProp("fwd", F,
            "<Propagator><ForwardProp><version>9</version><quarkSpinType>FULL</quarkSpinType>"
            "<obsvP>true</obsvP><FermionAction><FermAct>WILSON</FermAct><Mass>0.1</Mass>"
            "<boundary>1 1 1 -1</boundary></FermionAction><InvertParam>"
            "<invType>CG_INVERTER</invType><RsdCG>1e-08</RsdCG><MaxCG>100</MaxCG>"
            "</InvertParam></ForwardProp><PropSource><version>6</version><Source>"
            "<version>2</version><SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay>"
            "<t_srce>" +
                t_srce + "</t_srce><t_source>" + t_source +
                "</t_source></Source></PropSource></Propagator>");
  storeProp("bkwd", B,
            "<SequentialProp><SeqSource><version>2</version><SeqSource><version>1</version>"
            "<SeqSourceType>NUCL_U_UNPOL</SeqSourceType><j_decay>3</j_decay>"
            "<t_sink>5</t_sink><sink_mom>1 0 -1</sink_mom></SeqSource></SeqSource>"
            "</SequentialProp>");
}

struct BBEntry {
  int version = 5;
  std::string links_max = "0";
  int mom2_max = 0;
  int gamma = 0;
  std::string flavor = "U";
  std::string pattern = "bbprobe_%c%d%c%d%c%d";
  std::string summary = "bbprobe.txt";
  std::string bkwd_id = "bkwd";
  std::string extra_param;  // further Param elements

  std::string text() const {
    std::ostringstream os;
    os << "<elem><Name>BUILDING_BLOCKS</Name><Param><version>" << version
       << "</version><links_max>" << links_max << "</links_max><mom2_max>" << mom2_max
       << "</mom2_max>" << extra_param << "</Param><BuildingBlocks><OutFileName>" << summary
       << "</OutFileName><GaugeId>gauge</GaugeId><FrwdPropId>fwd</FrwdPropId><BkwdProps>"
       << "<elem><BkwdPropId>" << bkwd_id << "</BkwdPropId><BkwdPropG5Format>G5_B"
       << "</BkwdPropG5Format><GammaInsertion>" << gamma << "</GammaInsertion><Flavor>"
       << flavor << "</Flavor><BBFileNamePattern>" << pattern << "</BBFileNamePattern>"
       << "</elem></BkwdProps></BuildingBlocks></elem>";
    return os.str();
  }
};

inline void runMeasurement(const std::string& key, const std::string& text, ZAM::XMLWriter& out) {
  Veltra::InlineAggregateEnv::registerAll();
  std::istringstream is(text);
  ZAM::XMLReader xml(is);
  Veltra::Handle<Veltra::AbsInlineMeasurement> m(
      Veltra::TheInlineMeasurementFactory::Instance().createObject(key, xml, "/elem"));
  (*m)(0, out);
}

inline void runEntry(const std::string& text, ZAM::XMLWriter& out) {
  runMeasurement("BUILDING_BLOCKS", text, out);
}

inline std::string outputOf(const std::string& key, const std::string& text) {
  ZAM::XMLBufferWriter out;
  std::ostringstream os;
  ZARIR::cout.init(&os);
  ZAM::push(out, "out");
  runMeasurement(key, text, out);
  ZAM::pop(out);
  ZARIR::cout.init(&std::cout);
  return out.str();
}

struct Lattice48 {
  Lattice48() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

inline std::string processTag() { return "_np" + std::to_string(ZAM::Layout::numNodes()); }

inline std::string fileText(const std::string& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void expectHeadAndTail(const std::string& text, const std::string& head,
                              const std::string& tail) {
  EXPECT_EQ(text.substr(0, head.size()), head);
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace bbmeastest

#endif
