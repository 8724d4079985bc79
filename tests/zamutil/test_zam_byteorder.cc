// Byte order of binary files: word reversal and big-endian transfers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "zam_byteorder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Takes the current position as the file length, so it must be called right after writing, with
// the position at the end. It leaves the position at the end again, and callers rewind before they
// read.
Bytes fileBytes(FILE* f) {
  // C requires a flush or a repositioning between writing and reading the same stream.
  std::fflush(f);
  long end = std::ftell(f);
  Bytes b(static_cast<size_t>(end));
  std::rewind(f);
  EXPECT_EQ(std::fread(b.data(), 1, b.size(), f), b.size());
  return b;
}

TEST(ByteOrder, HostIsLittleEndian) {
  // The answer at run time is compared with the byte order the compiler reports, so the check
  // holds on a host of either order.
  EXPECT_EQ(ZAMUtil::big_endian(), __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__);
}

// Three words of each size, bytes counting up; each word's bytes must be
// reversed and the words stay in place.
TEST(ByteOrder, SwapReversesEachWordInPlace) {
  for (size_t size : {2u, 4u, 8u}) {
    SCOPED_TRACE(size);
    Bytes buf(3 * size);
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<unsigned char>(i + 1);
    // The expected bytes are built by index, apart from the function under test. For size 4 the
    // input 1 to 12 becomes 4 3 2 1, 8 7 6 5, 12 11 10 9.
    Bytes want(buf.size());
    for (size_t w = 0; w < 3; ++w)
      for (size_t k = 0; k < size; ++k) want[w * size + k] = buf[w * size + size - 1 - k];
    Bytes orig = buf;
    ZAMUtil::byte_swap(buf.data(), size, 3);
    EXPECT_EQ(buf, want);
    // Reversal undoes itself, so a second swap must give back the original.
    ZAMUtil::byte_swap(buf.data(), size, 3);
    EXPECT_EQ(buf, orig);
  }
  unsigned char w4[] = {1, 2, 3, 4};
  ZAMUtil::byte_swap(w4, 4, 1);
  EXPECT_EQ(Bytes(w4, w4 + 4), (Bytes{4, 3, 2, 1}));
  unsigned char w8[] = {1, 2, 3, 4, 5, 6, 7, 8};
  ZAMUtil::byte_swap(w8, 8, 1);
  EXPECT_EQ(Bytes(w8, w8 + 8), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(ByteOrder, SwapOfBytesOrNoWordsChangesNothing) {
  Bytes buf = {1, 2, 3, 4, 5, 6, 7, 8};
  // With words of one byte there is nothing to reverse, and a count of zero must not touch the
  // buffer for any word size.
  ZAMUtil::byte_swap(buf.data(), 1, buf.size());
  EXPECT_EQ(buf, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  for (size_t size : {2u, 4u, 8u}) ZAMUtil::byte_swap(buf.data(), size, 0);
  EXPECT_EQ(buf, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Swapped values agree with their arithmetic big-endian form, so the swap
// is right for numbers and not only for byte patterns.
TEST(ByteOrder, SwapGivesBigEndianFormOfValues) {
  uint16_t s = 0x0102;
  uint32_t i = 0x01020304U;
  uint64_t l = 0x0102030405060708ULL;
  // The double 1.0 has the bit pattern 0x3FF0000000000000, so its big-endian form starts with 3F
  // F0. The bytes are looked at through memcpy, which avoids reading a swapped double as a number.
  double d = 1.0;
  ZAMUtil::byte_swap(&s, 2, 1);
  ZAMUtil::byte_swap(&i, 4, 1);
  ZAMUtil::byte_swap(&l, 8, 1);
  ZAMUtil::byte_swap(&d, 8, 1);
  unsigned char b[8];
  std::memcpy(b, &s, 2);
  EXPECT_EQ(Bytes(b, b + 2), (Bytes{1, 2}));
  std::memcpy(b, &i, 4);
  EXPECT_EQ(Bytes(b, b + 4), (Bytes{1, 2, 3, 4}));
  std::memcpy(b, &l, 8);
  EXPECT_EQ(Bytes(b, b + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  std::memcpy(b, &d, 8);
  EXPECT_EQ(Bytes(b, b + 8), (Bytes{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
}

TEST(ByteOrder, CopyingSwapLeavesSourceAndAllowsSameBuffer) {
  for (size_t size : {1u, 2u, 4u, 8u}) {
    SCOPED_TRACE(size);
    // The words start at index 1, so for size 8 they lie at offsets 1 and 9. The swap must
    // therefore work without aligned access.
    Bytes src(2 * size + 1);  // odd length: unaligned second word
    for (size_t k = 0; k < src.size(); ++k) src[k] = static_cast<unsigned char>(0x10 + k);
    Bytes inplace(src.begin() + 1, src.end());
    ZAMUtil::byte_swap(inplace.data(), size, 2);
    // The filler 0xEE does not occur in the source, whose bytes run from 0x10 to at most 0x20, so
    // a byte that was not copied shows up.
    Bytes copy(2 * size, 0xEE);
    const Bytes before = src;
    ZAMUtil::byte_swap_copy(copy.data(), src.data() + 1, size, 2);
    EXPECT_EQ(src, before);
    EXPECT_EQ(copy, inplace);
    Bytes same(src.begin() + 1, src.end());
    // Source and destination are the same buffer here; the result must equal the in-place swap, so
    // no byte may be overwritten before it has been used.
    ZAMUtil::byte_swap_copy(same.data(), same.data(), size, 2);
    EXPECT_EQ(same, inplace);
  }
}

TEST(ByteOrder, WriteStoresBigEndianAndRestoresBuffer) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  uint32_t ints[2] = {1, 0x0A0B0C0DU};
  double dbl = 1.0;
  uint16_t sh = 0xBEEF;
  // The return value counts words, not bytes, as fwrite does. The three writes put 8, 8 and 2
  // bytes into the file, 18 in all.
  EXPECT_EQ(ZAMUtil::bfwrite(ints, 4, 2, f), 2u);
  EXPECT_EQ(ZAMUtil::bfwrite(&dbl, 8, 1, f), 1u);
  EXPECT_EQ(ZAMUtil::bfwrite(&sh, 2, 1, f), 1u);
  // The caller's variables must hold their old values after the write, although the file holds the
  // bytes in big-endian order.
  EXPECT_EQ(ints[0], 1u);
  EXPECT_EQ(ints[1], 0x0A0B0C0DU);
  EXPECT_EQ(dbl, 1.0);
  EXPECT_EQ(sh, 0xBEEF);
  EXPECT_EQ(fileBytes(f), (Bytes{0, 0, 0, 1, 0x0A, 0x0B, 0x0C, 0x0D, 0x3F, 0xF0, 0, 0, 0, 0, 0,
                                 0, 0xBE, 0xEF}));
  std::rewind(f);
  uint32_t rints[2] = {0, 0};
  double rdbl = 0;
  uint16_t rsh = 0;
  EXPECT_EQ(ZAMUtil::bfread(rints, 4, 2, f), 2u);
  EXPECT_EQ(ZAMUtil::bfread(&rdbl, 8, 1, f), 1u);
  EXPECT_EQ(ZAMUtil::bfread(&rsh, 2, 1, f), 1u);
  EXPECT_EQ(rints[0], 1u);
  EXPECT_EQ(rints[1], 0x0A0B0C0DU);
  EXPECT_EQ(rdbl, 1.0);
  EXPECT_EQ(rsh, 0xBEEF);
  std::fclose(f);
}

// On a big-endian host memory already is file order: nothing is swapped.
TEST(ByteOrder, BigEndianHostPathMovesBytesUnchanged) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  unsigned char words[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The last argument tells the function to treat the host as big-endian, which lets this path run
  // on any machine.
  EXPECT_EQ(ZAMUtil::bfwrite(words, 4, 2, f, true), 2u);
  EXPECT_EQ(fileBytes(f), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  std::rewind(f);
  unsigned char back[8] = {};
  EXPECT_EQ(ZAMUtil::bfread(back, 4, 2, f, true), 2u);
  EXPECT_EQ(Bytes(back, back + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  std::rewind(f);
  // The same file read with false is reversed within each 4-byte word: 1 2 3 4 arrives as 4 3 2 1.
  EXPECT_EQ(ZAMUtil::bfread(back, 4, 2, f, false), 2u);
  EXPECT_EQ(Bytes(back, back + 8), (Bytes{4, 3, 2, 1, 8, 7, 6, 5}));
  std::fclose(f);
}

// A file ending after k of n words: exactly k words converted, the rest of
// the buffer untouched.
TEST(ByteOrder, ShortReadConvertsOnlyWordsRead) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // Ten bytes make two full words and two spare bytes, so a request for four words returns 2.
  const unsigned char data[10] = {0, 0, 0, 7, 0, 0, 0, 9, 0xAA, 0xBB};
  ASSERT_EQ(std::fwrite(data, 1, sizeof data, f), sizeof data);
  std::rewind(f);
  uint32_t words[4] = {0x11111111U, 0x22222222U, 0x33333333U, 0x44444444U};
  EXPECT_EQ(ZAMUtil::bfread(words, 4, 4, f), 2u);
  EXPECT_EQ(words[0], 7u);
  EXPECT_EQ(words[1], 9u);
  // words[2] is not checked, because the two spare bytes may have been stored there and the C
  // standard leaves a partly read element undefined. words[3] lies beyond them and must keep its
  // value.
  EXPECT_EQ(words[3], 0x44444444U);
  EXPECT_TRUE(std::feof(f));
  std::fclose(f);
}

// A write that fails is reported by the count, and the caller's buffer is
// restored all the same.
TEST(ByteOrder, FailedWriteIsCountedAndBufferRestored) {
  // On Linux this device accepts an open but fails writes as if the disk were full.
  FILE* f = std::fopen("/dev/full", "wb");
  if (f == nullptr) GTEST_SKIP() << "/dev/full not available";
  // Without buffering the error reaches the write call itself. With a buffer the 32 bytes would
  // fit into it, all 4 words would be counted, and the failure would come only at the flush.
  std::setvbuf(f, nullptr, _IONBF, 0);
  uint64_t words[4] = {1, 2, 3, 0x0102030405060708ULL};
  EXPECT_LT(ZAMUtil::bfwrite(words, 8, 4, f), 4u);
  EXPECT_EQ(words[0], 1u);
  EXPECT_EQ(words[3], 0x0102030405060708ULL);
  std::fclose(f);
}

}  // namespace
