// Bit-level comparisons for tests, and the check that a value is the same
// on every node.
//
// "The same" here means the same bits: +0.0 and -0.0 differ, and so do two
// NaNs with different payloads, where == and EXPECT_DOUBLE_EQ would call the
// first two equal and the last two different. Values are compared through
// their storage, so they must be of types whose storage is their words only
// (numbers, site types, arrays of them; no padding, no pointers).
//
//   bitsOf(x)               the bit pattern of a double (uint64_t) or a
//                           float (uint32_t)
//   sameBits(a, b)          an assertion result: a and b hold the same
//                           bytes; its message shows both values in hex
//   sameOnEveryNode(x)      true on every node when every node holds the
//                           bits of node 0's x (a string: the same length
//                           and bytes); one broadcast and one sum of the
//                           message-passing layer, so every node must call
//                           it, and it adds nothing to the data-parallel
//                           layer's counts of global sums
//   sameOnEveryNode(p, n)   the same for the n bytes at p
#ifndef VELTRA_TESTS_SAME_BITS_H
#define VELTRA_TESTS_SAME_BITS_H

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "kiv.h"

namespace veltra_test {

inline uint64_t bitsOf(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}
inline uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The bytes of an object in hex, lowest address first.
inline std::string hexBytes(const void* p, size_t n) {
  std::string s;
  char b[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02x", static_cast<const unsigned char*>(p)[i]);
    s += b;
  }
  return s;
}

template <class T>
::testing::AssertionResult sameBits(const T& a, const T& b) {
  static_assert(!std::is_pointer_v<T>, "compare what the pointers point to");
  if (std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(T)) == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "bits differ: " << hexBytes(&a, sizeof(T)) << " vs " << hexBytes(&b, sizeof(T));
}

inline bool sameOnEveryNode(const void* p, size_t n) {
  if (n > static_cast<size_t>(INT_MAX)) {
    ADD_FAILURE() << "sameOnEveryNode: " << n << " bytes is more than one broadcast sends";
    return false;
  }
  std::vector<char> first(static_cast<const char*>(p), static_cast<const char*>(p) + n);
  int differs = 0;
  if (n > 0 && KIV_broadcast(first.data(), static_cast<int>(n)) != 0) {
    ADD_FAILURE() << "sameOnEveryNode: broadcast failed";
    differs = 1;
  } else if (n > 0 && std::memcmp(first.data(), p, n) != 0) {
    differs = 1;
  }
  if (KIV_sum_int(&differs) != 0) {
    ADD_FAILURE() << "sameOnEveryNode: global sum failed";
    return false;
  }
  return differs == 0;
}

inline bool sameOnEveryNode(const std::string& s) {
  // Node 0's length first, so that every node then takes part in a
  // broadcast of the same size.
  unsigned long len = s.size();
  if (KIV_broadcast(&len, sizeof len) != 0) {
    ADD_FAILURE() << "sameOnEveryNode: broadcast failed";
    return false;
  }
  std::string mine = s;
  int short_here = mine.size() != len ? 1 : 0;
  mine.resize(len);
  const bool same = sameOnEveryNode(mine.data(), mine.size());
  if (KIV_sum_int(&short_here) != 0) {
    ADD_FAILURE() << "sameOnEveryNode: global sum failed";
    return false;
  }
  return same && short_here == 0;
}

template <class T>
bool sameOnEveryNode(const T& v) {
  static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>,
                "a value whose storage is its words");
  return sameOnEveryNode(static_cast<const void*>(&v), sizeof(T));
}

}  // namespace veltra_test

#endif
