// Helpers of the measurement tests: measurements made from entry text as
// the main program makes them, gauge fields put into and read from the
// named-object map, values of an output document, and the text a call
// prints on ZARIR::cout.
//
//   measurementList(entries)  the measurements of <InlineMeasurements>
//                             entries </InlineMeasurements> (collective)
//   storeField(id, u, record) a gauge-field entry of u under id with the
//                             record XML text `record` (and no file XML)
//   storedField(id)           a copy of the stored gauge field
//   entryTexts(id)            the file and record XML texts of an entry
//   valueAt<T>(doc, path)     a value of a document held by a buffer writer
//   compact(text)             XML text without the blanks and line ends
//                             around its tags (the layout writers add)
//   printed(f)                what ZARIR::cout receives while f runs (on
//                             the primary node; "" on the others)
#ifndef VELTRA_TESTS_INLINE_TEST_UTIL_H
#define VELTRA_TESTS_INLINE_TEST_UTIL_H

#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "handle.h"
#include "meas/inline/abs_inline_measurement.h"
#include "named_objmap.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace inline_test {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

inline ZAM::multi1d<Veltra::Handle<Veltra::AbsInlineMeasurement>> measurementList(
    const std::string& entries) {
  std::istringstream is("<InlineMeasurements>" + entries + "</InlineMeasurements>");
  ZAM::XMLReader r(is);
  ZAM::multi1d<Veltra::Handle<Veltra::AbsInlineMeasurement>> list;
  ZAM::read(r, "/InlineMeasurements", list);
  return list;
}

inline void storeField(const std::string& id, const GaugeField& u, const std::string& record) {
  Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
  map.create<GaugeField>(id);
  GaugeField& stored = map.getData<GaugeField>(id);
  stored.resize(u.size());
  for (int mu = 0; mu < u.size(); ++mu) stored[mu] = u[mu];
  std::istringstream is(record);
  ZAM::XMLReader r(is);
  map.get(id).setRecordXML(r);
}

inline GaugeField storedField(const std::string& id) {
  const GaugeField& stored = Veltra::TheNamedObjMap::Instance().getData<GaugeField>(id);
  GaugeField u(stored.size());
  for (int mu = 0; mu < u.size(); ++mu) u[mu] = stored[mu];
  return u;
}

inline std::pair<std::string, std::string> entryTexts(const std::string& id) {
  ZAM::XMLBufferWriter file, record;
  Veltra::TheNamedObjMap::Instance().get(id).getFileXML(file);
  Veltra::TheNamedObjMap::Instance().get(id).getRecordXML(record);
  return {file.printCurrentContext(), record.printCurrentContext()};
}

inline std::string compact(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t lt = text.find('<', i);
    std::string piece = text.substr(i, lt == std::string::npos ? std::string::npos : lt - i);
    const size_t a = piece.find_first_not_of(" \t\r\n");
    piece =
        (a == std::string::npos) ? "" : piece.substr(a, piece.find_last_not_of(" \t\r\n") - a + 1);
    out += piece;
    if (lt == std::string::npos) break;
    const size_t gt = text.find('>', lt);
    out += text.substr(lt, gt == std::string::npos ? std::string::npos : gt - lt + 1);
    if (gt == std::string::npos) break;
    i = gt + 1;
  }
  return out;
}

template <typename T>
T valueAt(const ZAM::XMLBufferWriter& doc, const std::string& path) {
  ZAM::XMLReader r(doc);
  T v{};
  ZAM::read(r, path, v);
  return v;
}

template <class F>
std::string printed(F&& f) {
  std::ostringstream captured;
  struct Restore {
    ~Restore() { ZARIR::cout.init(&std::cout); }
  } restore;
  ZARIR::cout.init(&captured);
  f();
  return captured.str();
}

}  // namespace inline_test

#endif
