// Helpers of the XML tests: outcomes of calls that may throw, and a
// scratch directory shared by all nodes (agreement across nodes:
// veltra_test::sameOnEveryNode, same_bits.h).
#ifndef VELTRA_TESTS_XML_TEST_UTIL_H
#define VELTRA_TESTS_XML_TEST_UTIL_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "zam_internal.h"
#include "zam_layout.h"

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
