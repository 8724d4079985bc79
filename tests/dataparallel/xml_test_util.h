// Helpers of the XML tests: outcomes of calls that may throw, what a call
// writes on the standard streams, readers on a text, and a scratch
// directory shared by all nodes (agreement across nodes:
// veltra_test::sameOnEveryNode, same_bits.h).
//
//   outcome(f)       "V:" and f()'s value, "S:" and the text of a
//                    std::string it throws, "E:" and another exception's
//   capture(f)       runs f with ZARIR::cout and ZARIR::cerr going to
//                    strings: what each received (the primary node's
//                    text; empty elsewhere) and the text of a std::string
//                    f throws (empty when none)
//   openText(r, s)   opens r on the XML text s (collective)
//   valueAt<T>(d, p) the value of type T at path p of the document that
//                    the buffer writer d holds (collective)
//   primary()        whether this node is the primary node, the one whose
//                    text reaches the standard streams
//   SharedTempDir    a fresh directory, removed when the object dies
#ifndef VELTRA_TESTS_XML_TEST_UTIL_H
#define VELTRA_TESTS_XML_TEST_UTIL_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_stdio.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace xml_test {

// "V:" and the value, "S:" and a std::string failure, "E:" and another
// exception's text.
template <typename F>
std::string outcome(F&& f) {
  try {
    return "V:" + f();
  } catch (const std::string& e) {
    return "S:" + e;
  } catch (const std::exception& e) {
    return "E:" + std::string(e.what());
  }
}

struct Captured {
  std::string out, err, thrown;
};
template <typename F>
Captured capture(F&& f) {
  std::ostringstream out, err;
  ZARIR::cout.init(&out);
  ZARIR::cerr.init(&err);
  Captured c;
  try {
    f();
  } catch (const std::string& e) {
    c.thrown = e;
  }
  ZARIR::cout.init(&std::cout);
  ZARIR::cerr.init(&std::cerr);
  c.out = out.str();
  c.err = err.str();
  return c;
}

template <typename T>
T valueAt(const ZAM::XMLBufferWriter& doc, const std::string& path) {
  ZAM::XMLReader r(doc);
  T v{};
  ZAM::read(r, path, v);
  return v;
}

inline bool primary() { return ZAM::Layout::primaryNode(); }

inline void openText(ZAM::XMLReader& r, const std::string& text) {
  std::istringstream is(text);
  r.open(is);
}

// A fresh directory made by the primary node; every node gets its name.
// Removed by the primary node when the object dies.
class SharedTempDir {
 public:
  SharedTempDir() {
    if (ZAM::Layout::primaryNode()) {
      char tmpl[] = "/tmp/veltra_xml_XXXXXX";
      const char* made = mkdtemp(tmpl);
      path_ = made ? made : "";
    }
    ZAM::Internal::broadcast_str(path_);
  }
  ~SharedTempDir() {
    if (ZAM::Layout::primaryNode() && !path_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(path_, ec);
    }
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace xml_test

#endif
