// Kentucky gauge files (io/kyu_io.h) on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: the planes written compared with an image built here byte by
// byte from the layout, and read back bit for bit. The fatal paths run in
// processes of their own (probes/gauge_file_probe.cc).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foreign_gauge_test_util.h"
#include "gauge_file_test_util.h"
#include "io/kyu_io.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace gauge_file_test;
using namespace foreign_gauge_test;
using ZAM::XMLReader;

namespace {

// The planes of the layout: direction, column, row; real parts, then
// imaginary ones, each plane in lexicographic site order.
TEST(KentuckyFiles, WrittenPlanesAreTheLayoutAndReadBackBitForBit) {
  const std::string file = fileName("kyu");
  writeKYU(testField(), file);
  Bytes b;
  const int V = ZAM::Layout::vol();
  for (int mu = 0; mu < 4; ++mu)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        for (int part = 0; part < 2; ++part)
          for (int g = 0; g < V; ++g) {
            double m[18];
            nersc_test::su3Link(g, mu, m);
            b.f64(m[2 * (3 * i + j) + part]);
          }
  const std::string bytes = fileData(file);
  EXPECT_EQ(bytes.size(), 576u * 512);
  EXPECT_TRUE(bytes == b.str());

  GaugeField u(4);
  readKYU(u, file);
  EXPECT_TRUE(sameBitsEverywhere(u, testField()));
}


}  // namespace
