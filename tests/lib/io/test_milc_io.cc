// MILC gauge files (io/milc_io.h) on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: images built here byte by byte from the layout (so the reader
// is checked against the format, not against a writer of the same code) in
// either byte order read into the SU(3) test field, and the header record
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
#include "io/milc_io.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace gauge_file_test;
using namespace foreign_gauge_test;
using ZAM::XMLReader;

namespace {

// Either byte order, told by the magic number, gives the links bit for
// bit, the header as stored and the sums printed.
TEST(MilcFiles, BothByteOrdersGiveTheLinksBitForBit) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "byte-reversed" : "big-endian");
    const std::string file = fileName(reversed ? "milc_le" : "milc_be");
    makeFile(file, milcImage(reversed, "Fri Feb 13 23:31:30 2009", milcExtent));
    MILCGauge_t h;
    GaugeField u;
    const std::string out = printed([&] { readMILC(h, u, file); });
    EXPECT_TRUE(sameBitsEverywhere(u, testField()));
    for (int d = 0; d < 4; ++d) EXPECT_EQ(h.nrow[d], ZAM::Layout::lattSize()[d]);
    EXPECT_EQ(h.date, "Fri Feb 13 23:31:30 2009");
    EXPECT_EQ(occurrences(out, "Global sums (sum29, sum31): 7 4000000009\n"), 1u) << out;
    EXPECT_EQ(occurrences(out, "Doing bytereversal on the links...\n"), reversed ? 1u : 0u) << out;
  }
}

// The record XML: date, then nrow; a time stamp that fills its 64 bytes is
// kept whole, and bytes that XML cannot hold arrive as '?'.
TEST(MilcFiles, RecordXmlHoldsDateThenNrow) {
  const std::string full(64, 'x');
  const std::string noisy = std::string("a<b & c>") + '\x01' + '\xff' + "z";
  struct Case {
    std::string stamp, date, xml_date;
  };
  const Case cases[] = {{full, full, full}, {noisy, noisy, "a<b & c>??z"}};
  for (const Case& c : cases) {
    const std::string file = fileName("milc_xml");
    makeFile(file, milcImage(false, c.stamp, milcExtent));
    MILCGauge_t h;
    GaugeField u;
    printed([&] { readMILC(h, u, file); });
    EXPECT_EQ(h.date, c.date);

    XMLReader xml;
    printed([&] { readMILC(xml, u, file); });
    EXPECT_EQ(xml.count("/MILC/*"), 2);
    EXPECT_EQ(xml.count("/MILC/*[1][self::date]"), 1);
    std::string date, nrow;
    ZAM::read(xml, "/MILC/date", date);
    ZAM::read(xml, "/MILC/nrow", nrow);
    EXPECT_EQ(date, c.xml_date);
    EXPECT_EQ(nrow, "4 4 4 8");

    // The group reads back.
    MILCGauge_t back;
    read(xml, "/MILC", back);
    EXPECT_EQ(back.date, c.xml_date);
    EXPECT_EQ(back.nrow[3], 8);
  }
}


}  // namespace
