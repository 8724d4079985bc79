// Set-up shared by the tests that run on the data-parallel layer: the
// lattice layout, and files of the primary node seen from every node.
//
//   createLayout(extents)    sets the lattice extents and creates the layout
//   ensureLayout(extents)    the same on the first call of the process only
//                            (later calls must name the same extents)
//   LayoutEnvironment        creates a layout before the first test:
//                            ::testing::AddGlobalTestEnvironment(
//                                new zam_test::LayoutEnvironment(4, 4, 4, 4))
//   fileBytes<B>(path)       the bytes of a file as a B (std::string or a
//                            vector of bytes), read by the primary node and
//                            broadcast, so every node gets them (none when
//                            the file cannot be read); every node calls it
//   makeFile(path, bytes)    the primary node writes a file of exactly these
//                            bytes
#ifndef VELTRA_TESTS_ZAM_TEST_UTIL_H
#define VELTRA_TESTS_ZAM_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <string>

#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_multi.h"

namespace zam_test {

inline void createLayout(std::initializer_list<int> extents) {
  ZAM::multi1d<int> nrow(static_cast<int>(extents.size()));
  int mu = 0;
  for (int n : extents) nrow[mu++] = n;
  ZAM::Layout::setLattSize(nrow);
  ZAM::Layout::create();
}

inline void ensureLayout(std::initializer_list<int> extents) {
  static bool made = false;
  static std::string made_extents;
  std::string these;
  for (int n : extents) these += std::to_string(n) + " ";
  if (!made) {
    createLayout(extents);
    made = true;
    made_extents = these;
  } else if (these != made_extents) {
    ADD_FAILURE() << "ensureLayout: the layout of this process has extents " << made_extents
                  << "not " << these;
  }
}

// (Four plain extents, so that making one cannot throw.)
class LayoutEnvironment : public ::testing::Environment {
 public:
  LayoutEnvironment(int n0, int n1, int n2, int n3) noexcept : n_{n0, n1, n2, n3} {}
  void SetUp() override { createLayout({n_[0], n_[1], n_[2], n_[3]}); }

 private:
  int n_[4];
};

template <class Bytes = std::string>
Bytes fileBytes(const std::string& path) {
  std::string s;
  if (ZAM::Layout::primaryNode()) {
    std::ifstream in(path, std::ios::binary);
    s.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  uint64_t n = s.size();
  ZAM::Internal::broadcast(n);
  s.resize(n);
  if (n > 0) ZAM::Internal::broadcast(&s[0], n);
  return Bytes(s.begin(), s.end());
}

inline void makeFile(const std::string& path, const std::string& bytes) {
  if (ZAM::Layout::primaryNode()) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace zam_test

#endif
