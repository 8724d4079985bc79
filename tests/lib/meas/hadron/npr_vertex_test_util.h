// Reading a vertex record file back on its own, by its container records
// (lime_records_test_util.h), without the record layer:
//   readVertexFile(file)    the Vertex records in order: the steps of
//       linkDirs and the gamma index parsed from the record XML, the data
//       bytes that follow it and their 144 big-endian complex doubles;
//       and the file XML. Throws a std::string when a Vertex record has no
//       data record after it.
//   spinColour(v, s1, s2, c1, c2)  entry of the 144 values in the order
//       spin row, spin column, colour row, colour column.
#ifndef VELTRA_TESTS_NPR_VERTEX_TEST_UTIL_H
#define VELTRA_TESTS_NPR_VERTEX_TEST_UTIL_H

#include <complex>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "lime_records_test_util.h"

namespace nprtest {

struct Vertex {
  std::vector<int> link_dirs;
  int gamma = -1;
  std::string xml;
  std::string data;
  std::vector<std::complex<double>> values;
};

struct VertexFile {
  std::string file_xml;
  std::vector<Vertex> vertices;
};

// The text between <tag> and </tag>; empty for <tag/>.
inline std::string elementText(const std::string& xml, const std::string& tag) {
  const size_t open = xml.find("<" + tag + ">");
  if (open == std::string::npos) return std::string();
  const size_t from = open + tag.size() + 2;
  const size_t close = xml.find("</" + tag + ">", from);
  return close == std::string::npos ? std::string() : xml.substr(from, close - from);
}

using limetest::bigEndianComplex;

inline VertexFile readVertexFile(const std::string& file) {
  const std::vector<limetest::Record> records = limetest::limeRecords(file);
  VertexFile f;
  for (size_t r = 0; r < records.size(); ++r) {
    const limetest::Record& rec = records[r];
    if (rec.type == "trelvo-file-xml" && f.file_xml.empty()) f.file_xml = rec.data.c_str();
    if (rec.type != "trelvo-record-xml" || rec.data.find("<Vertex>") == std::string::npos)
      continue;
    Vertex v;
    v.xml = rec.data.c_str();
    std::istringstream dirs(elementText(v.xml, "linkDirs"));
    for (int d; dirs >> d;) v.link_dirs.push_back(d);
    v.gamma = std::stoi(elementText(v.xml, "gamma"));
    size_t d = r + 1;
    while (d < records.size() && records[d].type != "trelvo-binary-data" &&
           records[d].type != "trelvo-record-xml")
      ++d;
    if (d == records.size() || records[d].type != "trelvo-binary-data")
      throw std::string("a Vertex record without data in ") + file;
    v.data = records[d].data;
    v.values = bigEndianComplex(v.data);
    f.vertices.push_back(v);
  }
  return f;
}

inline std::complex<double> spinColour(const std::vector<std::complex<double>>& v, int s1, int s2,
                                       int c1, int c2) {
  return v[((s1 * 4 + s2) * 3 + c1) * 3 + c2];
}

}  // namespace nprtest

#endif
