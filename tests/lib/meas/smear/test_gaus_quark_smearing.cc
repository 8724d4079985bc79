// GAUGE_INV_GAUSSIAN parameters on 1 and 4 processes: the default smearing
// group (NONE) and the writer of the gaussian record.
#include <gtest/gtest.h>

#include <sstream>

#include "meas/smear/gaus_quark_smearing.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "quark_smearing_test_util.h"
#include "quark_test_util.h"
#include "zam_xmlio.h"

using namespace quarksmeartest;

namespace {

TEST_F(QuarkSmearingTest, DefaultSmearingGroupAndWriters) {
  const Veltra::GroupXML_t g = Veltra::QuarkSmearingEnv::nullXMLGroup();
  EXPECT_EQ(g.id, "NONE");
  EXPECT_EQ(g.path, "");
  // The three arguments come back below in order as wvf_param 2.5, wvfIntPar 7 and no_smear_dir 3,
  // so distinct values show up any swap between reader and writer.
  std::istringstream is(gaussianGroup(2.5, 7, 3));
  ZAM::XMLReader xml(is);
  const auto p = Veltra::readRecord<Veltra::GausQuarkSmearingEnv::Params>(xml, "/SmearingParam");
  ZAM::XMLBufferWriter out;
  Veltra::GausQuarkSmearingEnv::write(out, "SmearingParam", p);
  // Only the XML text is compared on the primary process alone; id and path are checked on every
  // process, and all of them run the read and write above.
  if (ZAM::Layout::primaryNode()) {
    // Exact match, including the leading newline, the two-space indent and no newline at the end.
    EXPECT_EQ(g.xml, "\n<SmearingParam>\n  <wvf_kind>NONE</wvf_kind>\n</SmearingParam>");
    EXPECT_EQ(out.printCurrentContext(),
              "\n<SmearingParam>\n  <wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind>\n"
              "  <wvf_param>2.5</wvf_param>\n  <wvfIntPar>7</wvfIntPar>\n"
              "  <no_smear_dir>3</no_smear_dir>\n</SmearingParam>");
  }
}

}  // namespace
