// Helpers of the propagator and fermion file tests (io/yont_qprop_io.h,
// io/vorn_qprop_io.h), which run in one binary on a 2^4 lattice.
//
//   lattice_environment   makes the 2^4 lattice before the first test
//   fileName(stem)        a file name of its own for each process count, as
//                         runs on several counts may go at the same time
//   word(g, k)            word k of the site of lexicographic index g: exact
//                         in a double and different for every (g, k)
//   fill(f, words)        every site of f given its words
#ifndef VELTRA_TESTS_PROP_FILE_TEST_UTIL_H
#define VELTRA_TESTS_PROP_FILE_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "gauge_file_test_util.h"
#include "zam.h"

namespace prop_file_test {

class Lattice2Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    ZAM::multi1d<int> nrow(4);
    nrow[0] = nrow[1] = nrow[2] = nrow[3] = 2;
    ZAM::Layout::setLattSize(nrow);
    ZAM::Layout::create();
  }
};
inline ::testing::Environment* const lattice_environment =
    ::testing::AddGlobalTestEnvironment(new Lattice2Environment);

inline std::string fileName(const std::string& stem) {
  return "propfiles_" + stem + "_np" + std::to_string(ZAM::Layout::numNodes()) + ".dat";
}

// Word k of the site with lexicographic index g: exact in a double and
// different for every (g, k).
inline double word(int g, size_t k) { return 1000.0 * g + static_cast<double>(k) + 0.25; }

template <class F>
void fill(F& f, size_t words) {
  int c[4];
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, c);
    double* w = reinterpret_cast<double*>(&f.elem(i));
    for (size_t k = 0; k < words; ++k) w[k] = word(gauge_file_test::lex(c), k);
  }
}

}  // namespace prop_file_test

#endif
