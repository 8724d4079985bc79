// Program information (util/info/proginfo.h) on a 4^3 x 8 lattice, on 1
// and 4 processes: the versions, the geometry of the layout and the format
// of the run date.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "diagonal_gauge_test_util.h"
#include "util/info/proginfo.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::multi1d;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;
using diaggauge::ensureLayout;
using xml_test::valueAt;

TEST(ProgInfo, GeometryMatchesTheLayoutAndTheDateItsFormat) {
  // Comes first: the expected values below hold only for a 4 4 4 8 lattice.
  ensureLayout();
  XMLBufferWriter out;
  proginfo(out);
  EXPECT_EQ(valueAt<std::string>(out, "/ProgramInfo/code_version/veltra"), veltraVersion());
  EXPECT_EQ(valueAt<std::string>(out, "/ProgramInfo/code_version/zam"), zamVersion());
  EXPECT_EQ(valueAt<std::string>(out, "/ProgramInfo/Setgeom/latt_size"), "4 4 4 8");
  EXPECT_EQ(valueAt<int>(out, "/ProgramInfo/Setgeom/total_volume"), 512);
  const int nodes = ZAM::Layout::numNodes();
  // The division is exact for the process counts in use: 512 on 1 node, 128 on 4.
  EXPECT_EQ(valueAt<int>(out, "/ProgramInfo/Setgeom/subgrid_volume"), 512 / nodes);

  multi1d<int> logical, sub;
  XMLReader r(out);
  ZAM::read(r, "/ProgramInfo/Setgeom/logical_size", logical);
  ZAM::read(r, "/ProgramInfo/Setgeom/subgrid_size", sub);
  const int latt[4] = {4, 4, 4, 8};
  int prod = 1;
  for (int mu = 0; mu < 4; ++mu) {
    // Node grid times local extent must restore each direction, e.g. 2 * 4 = 8 in the last.
    EXPECT_EQ(logical[mu] * sub[mu], latt[mu]);
    prod *= logical[mu];
  }
  // The products above would also hold for a grid of the wrong size, so the grid's extents must
  // multiply to the node count, e.g. 1 * 1 * 2 * 2 = 4.
  EXPECT_EQ(prod, nodes);

  const std::string date = valueAt<std::string>(out, "/ProgramInfo/run_date");
  // regex_match needs the whole string to fit, as "01 Jan 70 00:00:00 UTC" does; only the form is
  // tested, so day 39 would pass.
  EXPECT_TRUE(std::regex_match(date, std::regex("[0-3][0-9] [A-Z][a-z][a-z] [0-9][0-9] "
                                                "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [A-Za-z+0-9-]+")))
      << date;
}
