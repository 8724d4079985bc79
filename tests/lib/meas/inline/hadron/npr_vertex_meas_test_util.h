// The NPR_VERTEX and NOISY_BUILDING_BLOCKS entries of the tests and the
// probe, and the stored objects they read (beside those of
// building_blocks_meas_test_util.h: "gauge", "fwd", "bkwd").
//   storeNoise(id, S, source_type, j_decay)  S stored under id with a
//       MakeSource record (a source of that SourceType on slice 0 along
//       j_decay).
//   NprEntry, NoisyEntry  the entries' values; text() the entry (run by
//       bbmeastest::runMeasurement and outputOf).
#ifndef VELTRA_TESTS_NPR_VERTEX_MEAS_TEST_UTIL_H
#define VELTRA_TESTS_NPR_VERTEX_MEAS_TEST_UTIL_H

#include <sstream>
#include <string>

#include "building_blocks_meas_test_util.h"

namespace nprmeastest {

inline void storeNoise(const std::string& id, const ZAM::LatticePropagator& S,
                       const std::string& source_type = "RAND_ZN_WALL_SOURCE",
                       int j_decay = 3) {
  bbmeastest::storeProp(id, S,
                        "<MakeSource><PropSource><version>6</version><Source><version>1"
                        "</version><SourceType>" +
                            source_type + "</SourceType><j_decay>" + std::to_string(j_decay) +
                            "</j_decay><t_source>0</t_source></Source></PropSource>"
                            "</MakeSource>");
}

struct NprEntry {
  int version = 1;
  std::string links_max = "1";
  std::string prop_id = "fwd";
  std::string file_name = "npr_probe.lime";
  std::string fermstate;  // the FermState element, if any
  std::string xml_file;   // the xml_file element's text, if any

  std::string text() const {
    std::ostringstream os;
    os << "<elem><Name>NPR_VERTEX</Name><Param><version>" << version << "</version>"
       << fermstate << "<links_max>" << links_max << "</links_max></Param><NamedObject>"
       << "<gauge_id>gauge</gauge_id><prop_id>" << prop_id << "</prop_id><file_name>"
       << file_name << "</file_name></NamedObject>";
    if (!xml_file.empty()) os << "<xml_file>" << xml_file << "</xml_file>";
    os << "</elem>";
    return os.str();
  }
};

struct NoisyEntry {
  int version = 5;
  std::string links_max = "0";
  int mom2_max = 0;
  int gamma = 0;
  std::string flavor = "U";
  std::string noise_id = "noise";
  std::string pattern = "noisy_probe_%c%d%c%d%c%d";
  std::string summary = "noisy_probe.txt";
  std::string extra_param;  // further Param elements

  std::string text() const {
    std::ostringstream os;
    os << "<elem><Name>NOISY_BUILDING_BLOCKS</Name><Param><version>" << version
       << "</version><links_max>" << links_max << "</links_max><mom2_max>" << mom2_max
       << "</mom2_max>" << extra_param << "</Param><BuildingBlocks><OutFileName>" << summary
       << "</OutFileName><GaugeId>gauge</GaugeId><FrwdPropId>fwd</FrwdPropId><NoisySrcId>"
       << noise_id << "</NoisySrcId><GammaInsertion>" << gamma << "</GammaInsertion><Flavor>"
       << flavor << "</Flavor><BBFileNamePattern>" << pattern << "</BBFileNamePattern>"
       << "</BuildingBlocks></elem>";
    return os.str();
  }
};

}  // namespace nprmeastest

#endif
