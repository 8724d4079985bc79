// CRC-32: published check values, continuation, table, null buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "zam_crc32.h"

namespace {

// Bit-at-a-time CRC-32, independent of the table.
uint32_t slowCrc(const unsigned char* p, size_t n) {
  // The register starts as all ones and is inverted on return, so empty input gives 0. Bits leave
  // at the low end, which is why the polynomial appears in its reflected form and the shifts go
  // right.
  uint32_t c = 0xFFFFFFFFU;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1U) ? (0xEDB88320U ^ (c >> 1)) : (c >> 1);
  }
  return ~c;
}

TEST(Crc32, PublishedCheckValues) {
  struct Case {
    const char* text;
    uint32_t crc;
  };
  const Case cases[] = {
      {"123456789", 0xCBF43926U},
      {"a", 0xE8B7BE43U},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339U},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZAMUtil::crc32(0, c.text, std::strlen(c.text)), c.crc);
    // The same bytes passed as unsigned char must give the same value as through the plain char
    // pointer.
    EXPECT_EQ(ZAMUtil::crc32(0, reinterpret_cast<const unsigned char*>(c.text),
                             std::strlen(c.text)),
              c.crc);
  }
}

TEST(Crc32, ContinuationEqualsWhole) {
  // The finished CRC of the first part is passed as the start value for the second, with no
  // adjustment by the caller.
  EXPECT_EQ(ZAMUtil::crc32(ZAMUtil::crc32(0, "12345", 5), "6789", 4), 0xCBF43926U);
  // Every split of a buffer longer than the eight-byte step, at every
  // alignment, gives the CRC of the whole, which equals the bitwise one.
  std::vector<unsigned char> buf(77);
  // The multiplier is odd, so the 77 bytes are all different modulo 256 and a swapped or skipped
  // byte changes the input.
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<unsigned char>(i * 37 + 11);
  const uint32_t whole = ZAMUtil::crc32(0, buf.data(), buf.size());
  EXPECT_EQ(whole, slowCrc(buf.data(), buf.size()));
  // Both ends are included: at cut 0 the first call is empty, at cut 77 the second one is.
  for (size_t cut = 0; cut <= buf.size(); ++cut) {
    uint32_t c = ZAMUtil::crc32(0, buf.data(), cut);
    EXPECT_EQ(ZAMUtil::crc32(c, buf.data() + cut, buf.size() - cut), whole) << cut;
  }
}

TEST(Crc32, NullBufferAndEmptyLength) {
  const unsigned char* none = nullptr;
  EXPECT_EQ(ZAMUtil::crc32(0, none, 0), 0u);
  EXPECT_EQ(ZAMUtil::crc32(0xDEADBEEFU, none, 12), 0u);
  EXPECT_EQ(ZAMUtil::crc32(0xDEADBEEFU, "x", 0), 0xDEADBEEFU);
}

TEST(Crc32, TableEntries) {
  EXPECT_EQ(ZAMUtil::crc32_table[1], 0x77073096U);
  EXPECT_EQ(ZAMUtil::crc32_table[255], 0x2D02EF8DU);
  // The two values above are spot checks; this loop derives all 256 entries by eight single-bit
  // steps each.
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1U) ? (0xEDB88320U ^ (c >> 1)) : (c >> 1);
    EXPECT_EQ(ZAMUtil::crc32_table[n], c) << n;
  }
}

}  // namespace
