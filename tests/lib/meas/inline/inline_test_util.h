// Helpers of the tests of the measurements that store gauge fields: entries
// read as the main program reads them, stored fields and their documents,
// output blocks read back, and what a call prints.
#ifndef VELTRA_TESTS_INLINE_TEST_UTIL_H
#define VELTRA_TESTS_INLINE_TEST_UTIL_H

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/inline_aggregate.h"
#include "meas/inline/io/named_gauge_field.h"
#include "smear_test_util.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace inlinetest {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

// The measurements of a list of entries, made as the main program makes
// them (after the aggregate registration).
inline ZAM::multi1d<Veltra::Handle<Veltra::AbsInlineMeasurement>> readList(
    const std::string& entries) {
  Veltra::InlineAggregateEnv::registerAll();
  std::istringstream is("<InlineMeasurements>" + entries + "</InlineMeasurements>");
  ZAM::XMLReader r(is);
  ZAM::multi1d<Veltra::Handle<Veltra::AbsInlineMeasurement>> list;
  ZAM::read(r, "/InlineMeasurements", list);
  return list;
}

// Stores u under id with the record XML given as text.
inline void store(const std::string& id, const Gauge& u, const std::string& record) {
  ZAM::XMLBufferWriter rec;
  rec.writeXML(record);
  Veltra::storeGaugeField(id, u, rec);
}

// Stores the source q (a LatticePropagator, or a LatticeFermion) under id
// with the file XML <make_source/> and the record XML given as text.
template <class Field>
void storeSource(const std::string& id, const Field& q, const std::string& record) {
  Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
  map.create<Field>(id);
  map.getData<Field>(id) = q;
  ZAM::XMLBufferWriter file_xml, record_xml;
  ZAM::push(file_xml, "make_source");
  ZAM::pop(file_xml);
  record_xml.writeXML(record);
  map.get(id).setFileXML(file_xml);
  map.get(id).setRecordXML(record_xml);
}

// XML text without the white space between tags and around it.
inline std::string compact(const std::string& xml) {
  return std::regex_replace(std::regex_replace(xml, std::regex(">\\s+<"), "><"),
                            std::regex("^\\s+|\\s+$"), "");
}

// The file and record XML of a stored entry, compacted (the primary node's
// text; empty elsewhere).
inline std::string fileXML(const std::string& id) {
  ZAM::XMLBufferWriter w;
  Veltra::TheNamedObjMap::Instance().get(id).getFileXML(w);
  return compact(w.printCurrentContext());
}
inline std::string recordXML(const std::string& id) {
  ZAM::XMLBufferWriter w;
  Veltra::TheNamedObjMap::Instance().get(id).getRecordXML(w);
  return compact(w.printCurrentContext());
}

inline Gauge stored(const std::string& id) {
  return Veltra::TheNamedObjMap::Instance().getData<Gauge>(id);
}

// A value of a document held by a buffer writer.
using xml_test::valueAt;

inline std::string text(ZAM::XMLReader& r, const std::string& path) {
  std::string s;
  ZAM::read(r, path, s);
  return s;
}

// The children of the element at path, in order, are the named ones.
inline ::testing::AssertionResult childrenAre(ZAM::XMLReader& r, const std::string& path,
                                              const std::vector<std::string>& names) {
  const int n = r.count(path + "/*");
  if (n != static_cast<int>(names.size()))
    return ::testing::AssertionFailure() << path << " has " << n << " children";
  for (size_t k = 0; k < names.size(); ++k)
    if (r.count(path + "/*[" + std::to_string(k + 1) + "][self::" + names[k] + "]") != 1)
      return ::testing::AssertionFailure() << path << " child " << k + 1 << " is not " << names[k];
  return ::testing::AssertionSuccess();
}

// The plaquette blocks at a and b hold the same texts.
inline ::testing::AssertionResult sameBlocks(ZAM::XMLReader& r, const std::string& a,
                                             const std::string& b) {
  std::vector<std::string> leaves = {
      "w_plaq",        "s_plaq",        "t_plaq",        "plane_01_plaq", "plane_02_plaq",
      "plane_12_plaq", "plane_03_plaq", "plane_13_plaq", "plane_23_plaq", "link"};
  for (int mu = 1; mu <= 4; ++mu)
    for (const char* part : {"re", "im"})
      leaves.push_back("pollp/elem[" + std::to_string(mu) + "]/" + part);
  for (const std::string& leaf : leaves)
    if (text(r, a + "/" + leaf) != text(r, b + "/" + leaf))
      return ::testing::AssertionFailure()
             << leaf << ": " << text(r, a + "/" + leaf) << " vs " << text(r, b + "/" + leaf);
  return ::testing::AssertionSuccess();
}

// What f prints on ZARIR::cout (the primary node's text; empty elsewhere).
using smeartest::printed;

// The end lines of a measurement with the key.
inline std::string endLines(const std::string& key) {
  return key + ": total time = [0-9.e+-]+ secs\n" + key + ": ran successfully\n";
}
inline bool matches(const std::string& s, const std::string& re) {
  return !ZAM::Layout::primaryNode() || std::regex_match(s, std::regex(re));
}

}  // namespace inlinetest

#endif
