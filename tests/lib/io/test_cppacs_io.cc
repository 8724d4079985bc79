// CP-PACS gauge files (io/cppacs_io.h) on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: images built here byte by byte from the layout in either byte
// order read into the SU(3) test field bit for bit, and the header record
// in XML. The fatal paths run in processes of their own
// (probes/gauge_file_probe.cc).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foreign_gauge_test_util.h"
#include "gauge_file_test_util.h"
#include "io/cppacs_io.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace gauge_file_test;
using namespace foreign_gauge_test;
using ZAM::XMLReader;

namespace {

TEST(CppacsFiles, BothByteOrdersGiveTheLinksBitForBit) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "byte-reversed" : "big-endian");
    const std::string file = fileName(reversed ? "cppacs_le" : "cppacs_be");
    makeFile(file, cppacsImage(reversed, " 4", " 8"));
    GaugeField u(4);
    XMLReader xml;
    const std::string out = printed([&] { readCPPACS(xml, u, file); });
    EXPECT_TRUE(sameBitsEverywhere(u, testField()));
    EXPECT_FALSE(xml.is_open());
    const std::string expected =
        reversed ? "readCPPACS: magic number invalid\nTrying byte reversal\nMagic number: "
                   "19920410\nDoing bytereversal on the links...\n"
                 : "Magic number: 19920410\n";
    EXPECT_EQ(out, expected);
  }
  // Extents without the leading blank read alike.
  const std::string file = fileName("cppacs_digits");
  makeFile(file, cppacsImage(false, "04", "08"));
  GaugeField u(4);
  CPPACSGauge_t header;
  printed([&] { readCPPACS(header, u, file); });
  EXPECT_TRUE(sameBitsEverywhere(u, testField()));
}


}  // namespace
