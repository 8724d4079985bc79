// One-value containers read from the file streams: every word in storage
// order, big-endian in the file, on every node.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "same_bits.h"
#include "xml_test_util.h"
#include "zam_binaryio.h"
#include "zam_fileio_scalar.h"
#include "zam_layout.h"
#include "zam_types.h"

using namespace ZAM;

namespace {

// Copies the object's bytes unchanged into a vector of W, so a container can be compared word by
// word in memory order. sizeof(T) must be a multiple of sizeof(W): the word count rounds down,
// while memcpy still copies sizeof(T) bytes. A ColorMatrix read as double gives 18 words.
template <class W, class T>
std::vector<W> wordsOf(const T& x) {
  std::vector<W> w(sizeof(T) / sizeof(W));
  std::memcpy(w.data(), &x, sizeof(T));
  return w;
}

// Word i is (i + 1) * scale, so the words are all nonzero and distinct and a misplaced one shows:
// n = 18 with scale 0.5 gives 0.5, 1.0, ..., 9.0.
template <class W>
std::vector<W> numbered(size_t n, W scale) {
  std::vector<W> w(n);
  for (size_t i = 0; i < n; ++i) w[i] = static_cast<W>(i + 1) * scale;
  return w;
}

TEST(ScalarFileio, OneValuesReadTheirWordsInStorageOrder) {
  xml_test::SharedTempDir dir;
  const std::string path = dir.file("scalars.bin");
  const std::vector<double> real = {0.625};
  const std::vector<float> realF = {-3.5f};
  const std::vector<double> cplx = {1.25, -2.5};
  const std::vector<int> seed = {11, 0, 4095, -1};
  const std::vector<double> mat = numbered<double>(18, 0.5);
  {
    // The block ends the writer's lifetime before the file is opened for reading.
    BinaryWriter w(path);
    w.writeArray(reinterpret_cast<const char*>(real.data()), 8, 1);
    w.writeArray(reinterpret_cast<const char*>(realF.data()), 4, 1);
    w.writeArray(reinterpret_cast<const char*>(cplx.data()), 8, 2);
    w.writeArray(reinterpret_cast<const char*>(seed.data()), 4, 4);
    w.writeArray(reinterpret_cast<const char*>(mat.data()), 8, 18);
    w.write(static_cast<char>(2));  // a Boolean stored as 2 still reads true
  }
  if (Layout::primaryNode()) {
    // The Complex is its real part, then its imaginary part, big-endian.
    std::ifstream in(path, std::ios::binary);
    // The Complex starts after the 8 bytes of the Real and the 4 of the RealF.
    in.seekg(12);
    unsigned char b[8];
    in.read(reinterpret_cast<char*>(b), 8);
    const unsigned char expect[8] = {0x3F, 0xF4, 0, 0, 0, 0, 0, 0};  // 1.25
    EXPECT_EQ(std::memcmp(b, expect, 8), 0);
  }
  BinaryReader r(path);
  Real x;
  RealF xf;
  Complex c;
  Seed s;
  ColorMatrix m;
  Boolean t;
  // The reads must follow the order of the writes, since each one starts where the last stopped.
  read(r, x);
  read(r, xf);
  read(r, c);
  read(r, s);
  read(r, m);
  read(r, t);
  EXPECT_EQ(wordsOf<double>(x), real);
  EXPECT_EQ(wordsOf<float>(xf), realF);
  EXPECT_EQ(wordsOf<double>(c), cplx);
  EXPECT_EQ(wordsOf<int>(s), seed);
  EXPECT_EQ(wordsOf<double>(m), mat);
  EXPECT_TRUE(toBool(t));
  EXPECT_FALSE(r.fail());
}

TEST(ScalarFileio, RealFromText) {
  xml_test::SharedTempDir dir;
  const std::string path = dir.file("real.txt");
  // The temporary stream is closed at the end of this statement, before the reader opens the file.
  if (Layout::primaryNode()) std::ofstream(path) << " -0.125e1 x";
  TextReader r(path);
  Real x = 7.0;
  r >> x;
  EXPECT_EQ(wordsOf<double>(x), std::vector<double>{-1.25});
  EXPECT_FALSE(r.fail());
  r >> x;  // "x" is no number: fail state on every node, the same value
  EXPECT_TRUE(r.fail());
  EXPECT_TRUE(veltra_test::sameOnEveryNode(wordsOf<double>(x)[0]));
}

}  // namespace
