// Helpers of the QQQ_NUCNUC tests and probe on a 2^3 x 16 lattice: two
// propagators from one source on slice 5 stored with the record XML a
// propagator measurement writes, the measurement's entry as text, and the
// records of the block files read back byte by byte (record XML, then the
// big-endian doubles of its data), independently of the record layer.
#ifndef VELTRA_TESTS_QQQ_NUCNUC_TEST_UTIL_H
#define VELTRA_TESTS_QQQ_NUCNUC_TEST_UTIL_H

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gauge_test_util.h"
#include "static_light_test_util.h"

namespace nucnuctest {

const char* const kSource = "1 0 1 5";
const int kT0 = 5;

inline void ensureLattice() { gaugetest::ensureLayout(2, 2, 2, 16); }

// The record of a propagator from kSource with the given mass element and
// time boundary.
inline std::string record(const std::string& mass = "<Mass>0.1</Mass>",
                          const std::string& t_boundary = "-1", int j_decay = 3,
                          const std::string& source = kSource) {
  std::string act = qlltest::fermAct(mass);
  act.replace(act.find("1 1 1 -1"), 8, "1 1 1 " + t_boundary);
  return qlltest::propRecord("POINT_SOURCE", source, j_decay, act);
}

struct Entry {
  bool pt = true, sl = true;
  std::string wvf_kind = "GAUGE_INV_GAUSSIAN";
  std::string wvf_param = "1.5", wvf_int = "2";
  int max_p2 = 1;
  std::string gauge_id = "nn_gauge";
  std::vector<std::string> ids = {"nn_s0", "nn_s1"};
  std::string files;  // qqq_file, qqbar_file, xml_file elements
  std::string version = "3";
};

inline std::string entryText(const Entry& e) {
  const auto b = [](bool x) { return std::string(x ? "true" : "false"); };
  std::string ids;
  for (const std::string& id : e.ids) ids += "<elem>" + id + "</elem>";
  return "<elem><Name>QQQ_NUCNUC</Name><Param><version>" + e.version + "</version><Pt_snk>" +
         b(e.pt) + "</Pt_snk><Sl_snk>" + b(e.sl) + "</Sl_snk><wvf_kind>" + e.wvf_kind +
         "</wvf_kind><wvf_param>" + e.wvf_param + "</wvf_param><wvfIntPar>" + e.wvf_int +
         "</wvfIntPar><max_p2>" + std::to_string(e.max_p2) + "</max_p2></Param><NamedObject>" +
         "<gauge_id>" + e.gauge_id + "</gauge_id><prop_ids>" + ids +
         "</prop_ids></NamedObject>" + e.files + "</elem>";
}

// One record of a lattice record file: its type and its bytes.
struct RawRecord {
  std::string type;
  std::string data;
};

inline std::vector<RawRecord> rawRecords(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<RawRecord> out;
  // Each record: a 144-byte header (the data length at byte 8, the type
  // from byte 16), its data padded to 8 bytes.
  for (size_t pos = 0; pos + 144 <= s.size();) {
    uint64_t len = 0;
    for (int k = 0; k < 8; ++k) len = (len << 8) | static_cast<unsigned char>(s[pos + 8 + k]);
    if (pos + 144 + len > s.size()) break;
    out.push_back({std::string(s.c_str() + pos + 16), s.substr(pos + 144, len)});
    pos += 144 + ((len + 7) / 8) * 8;
  }
  return out;
}

// A block record: its record XML and its data as doubles.
struct BlockRecord {
  std::string xml;
  std::vector<double> data;
};

// The file XML (first) and the block records of a file, in order.
inline std::vector<BlockRecord> blockRecords(const std::string& file, std::string* file_xml) {
  std::vector<BlockRecord> out;
  std::string xml;
  for (const RawRecord& r : rawRecords(file)) {
    if (r.type == "trelvo-file-xml" && file_xml) *file_xml = r.data.c_str();
    if (r.type == "trelvo-record-xml") xml = r.data.c_str();
    if (r.type != "trelvo-binary-data") continue;
    BlockRecord b{xml, std::vector<double>(r.data.size() / 8)};
    for (size_t i = 0; i < b.data.size(); ++i) {
      uint64_t w = 0;
      for (int k = 0; k < 8; ++k) w = (w << 8) | static_cast<unsigned char>(r.data[8 * i + k]);
      std::memcpy(&b.data[i], &w, 8);
    }
    out.push_back(b);
  }
  return out;
}

}  // namespace nucnuctest

#endif
