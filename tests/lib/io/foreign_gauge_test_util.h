// Helpers of the tests of the foreign gauge file formats (MILC, YONT,
// Kentucky, CP-PACS), which run in one binary on a 4^3 x 8 lattice.
//
//   lattice_environment   makes the lattice before the first test
//   fileName(stem)        a file name of its own for each process count, as
//                         runs on several counts may go at the same time
//   everywhere(s)         the primary node's s on every node
//   printed(f)            what f prints on the primary node's standard
//                         output, on every node
//   occurrences(t, w)     how often w occurs in t
//   testField()           the SU(3) test field of nersc_test_util.h
#ifndef VELTRA_TESTS_FOREIGN_GAUGE_TEST_UTIL_H
#define VELTRA_TESTS_FOREIGN_GAUGE_TEST_UTIL_H

#include <gtest/gtest.h>

#include <string>

#include "gauge_file_test_util.h"
#include "nersc_test_util.h"
#include "zam.h"
#include "zam_internal.h"

namespace foreign_gauge_test {

using gauge_file_test::GaugeField;

inline ::testing::Environment* const lattice_environment =
    ::testing::AddGlobalTestEnvironment(new gauge_file_test::LatticeEnvironment);

// Runs on several process counts may go at the same time: one name each.
inline std::string fileName(const std::string& stem) {
  return "gaugefiles_" + stem + "_np" + std::to_string(ZAM::Layout::numNodes()) + ".dat";
}

inline std::string everywhere(std::string s) {
  ZAM::Internal::broadcast_str(s);
  return s;
}

// Runs f with the primary node's standard output captured.
template <class F>
std::string printed(F&& f) {
  testing::internal::CaptureStdout();
  f();
  return everywhere(testing::internal::GetCapturedStdout());
}

inline size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

inline GaugeField testField() {
  GaugeField u;
  nersc_test::su3Field(u);
  return u;
}

}  // namespace foreign_gauge_test

#endif
