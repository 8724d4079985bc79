// YONT propagator and fermion files (io/yont_qprop_io.h) on a 2^4 lattice,
// on 1, 2 and 4 processes: the propagator file against an image built from
// its layout (the site order, the transposition in spin and colour, the
// sizes) and the fermion file read from such an image. The short-file
// paths run with those of the gauge files (probes/gauge_file_probe.cc).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gauge_file_test_util.h"
#include "io/yont_qprop_io.h"
#include "prop_file_test_util.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace gauge_file_test;
using namespace prop_file_test;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;

namespace {

const int kL[4] = {2, 2, 2, 2};

// Index of Q(s, s'; c, c') (real part) in the program's site value.
size_t propIndex(int s, int sp, int c, int cp) {
  return 2 * static_cast<size_t>((s * 4 + sp) * 9 + c * 3 + cp);
}

TEST(YontPropFiles, SiteOrderOfTheTwoToTheFourLattice) {
  // Blocks 0, 1, 2 and 8 (the first of checkerboard 1).
  const int expected[4][4] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 0, 0}};
  const int blocks[4] = {0, 1, 2, 8};
  for (int b = 0; b < 4; ++b) {
    int c[4];
    checkerboardCoords(blocks[b], kL, c);
    for (int d = 0; d < 4; ++d) EXPECT_EQ(c[d], expected[b][d]) << "block " << blocks[b];
  }
}

// The propagator file is kappa and per site the transposed value; it reads
// back to the same field and kappa.
TEST(YontPropFiles, PropagatorFileIsTheLayoutAndReadsBack) {
  LatticePropagator q;
  fill(q, 288);
  const std::string file = fileName("qprop");
  writeYontQprop(q, file, 0.125);
  const std::string bytes = fileData(file);
  EXPECT_EQ(bytes.size(), 36872u);

  Bytes b;
  b.f64(0.125);
  for (int n = 0; n < 16; ++n) {
    int c[4];
    checkerboardCoords(n, kL, c);
    for (int sp = 0; sp < 4; ++sp)
      for (int s = 0; s < 4; ++s)
        for (int cp = 0; cp < 3; ++cp)
          for (int cc = 0; cc < 3; ++cc) {
            b.f64(word(lex(c), propIndex(s, sp, cc, cp)));
            b.f64(word(lex(c), propIndex(s, sp, cc, cp) + 1));
          }
  }
  EXPECT_TRUE(bytes == b.str());

  LatticePropagator back;
  XMLReader xml;
  readYontQprop(xml, back, file);
  EXPECT_TRUE(sameBitsEverywhere(back, q, 2304));
  double kappa = 0;
  ZAM::read(xml, "/yont_prop/Kappa", kappa);
  EXPECT_EQ(kappa, 0.125);
  EXPECT_EQ(xml.count("/yont_prop/*"), 1);

  // The Real form writes the same file.
  const std::string file2 = fileName("qprop_real");
  writeYontQprop(q, file2, ZAM::Real(0.125));
  EXPECT_TRUE(fileData(file2) == bytes);
}

// Q(0, 1; 0, 2) = 1 everywhere, nothing else: 1.0 at double 84 of every
// block (after the 8 bytes of kappa).
TEST(YontPropFiles, OneEntryLandsAtItsTransposedPlace) {
  LatticePropagator q;
  q = ZAM::zero;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    reinterpret_cast<double*>(&q.elem(i))[propIndex(0, 1, 0, 2)] = 1.0;
  const std::string file = fileName("qprop_one");
  writeYontQprop(q, file, 0.0);
  const std::string bytes = fileData(file);
  ASSERT_EQ(bytes.size(), 36872u);
  Bytes one, zero;
  one.f64(1.0);
  zero.f64(0.0);
  for (int n = 0; n < 16; ++n)
    for (int k = 0; k < 288; ++k)
      EXPECT_EQ(bytes.substr(8 + 2304 * n + 8 * k, 8), k == 84 ? one.str() : zero.str())
          << "block " << n << " double " << k;
}

// The fermion file holds the program's own order: imaginary part of spin
// 2, colour 1 is double 15 of a block.
TEST(YontPropFiles, FermionFileReadsInTheSiteOrder) {
  Bytes b;
  for (int n = 0; n < 16; ++n) {
    int c[4];
    checkerboardCoords(n, kL, c);
    for (size_t k = 0; k < 24; ++k) b.f64(k == 15 ? 1.0 + lex(c) : 0.0);
  }
  EXPECT_EQ(b.str().size(), 3072u);
  const std::string file = fileName("ferm");
  makeFile(file, b.str());
  LatticeFermion psi;
  readYontFerm(psi, file);
  int c[4];
  int bad = 0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, c);
    const double* w = reinterpret_cast<const double*>(&psi.elem(i));
    for (int k = 0; k < 24; ++k) bad += w[k] != (k == 15 ? 1.0 + lex(c) : 0.0);
    bad += psi.elem(i).elem(2).elem(1).imag() != 1.0 + lex(c);
  }
  ZAM::Internal::globalSum(bad);
  EXPECT_EQ(bad, 0);
}


}  // namespace
