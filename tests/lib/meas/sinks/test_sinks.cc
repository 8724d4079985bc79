// What the point and shell sink smearings are checked for together, on a
// 4^3 x 8 lattice, on 1 and 4 processes: their writers put no XML
// declaration inside the written group, and what they write reads back.
#include <gtest/gtest.h>

#include "meas/sinks/pt_sink_smearing.h"
#include "meas/sinks/sh_sink_smearing.h"
#include "sink_test_util.h"

namespace {

using namespace sinktest;

TEST_F(Sinks, WrittenGroupsHoldNoDeclarationAndReadBack) {
  std::istringstream is(sink("POINT_SINK", 2, simpleDisp(2, 3)));
  ZAM::XMLReader xml(is);
  const auto p = Veltra::readRecord<Veltra::PointQuarkSinkSmearingEnv::Params>(xml, "/Sink");
  ZAM::XMLBufferWriter out;
  // The enclosing element makes the written sink a nested group, so it is read back under
  // /Record/Sink.
  ZAM::push(out, "Record");
  Veltra::PointQuarkSinkSmearingEnv::write(out, "Sink", p);
  ZAM::pop(out);
  std::istringstream back(out.str());
  ZAM::XMLReader again(back);
  const auto q =
      Veltra::readRecord<Veltra::PointQuarkSinkSmearingEnv::Params>(again, "/Record/Sink");
  EXPECT_EQ(q.displacement_group.id, "SIMPLE_DISPLACEMENT");
  // The input has no LinkSmearing element; the id NONE must come through the write and the second
  // read.
  EXPECT_EQ(q.link_smearing_group.id, "NONE");
  int version = 0, length = 0;
  std::string type;
  ZAM::read(again, "/Record/Sink/version", version);
  ZAM::read(again, "/Record/Sink/Displacement/disp_length", length);
  ZAM::read(again, "/Record/Sink/LinkSmearing/LinkSmearingType", type);
  EXPECT_EQ(version, 2);
  EXPECT_EQ(length, 2);

  // A version 1 record gives disp_length directly under Sink, yet the writer is expected to
  // produce version 3 with a nested Displacement group and quark_smear_firstP true, the order that
  // version 1 uses.
  std::istringstream is3(sink("SHELL_SINK", 1, kGauss + "<disp_length>2</disp_length>"));
  ZAM::XMLReader xml3(is3);
  const auto s = Veltra::readRecord<Veltra::ShellQuarkSinkSmearingEnv::Params>(xml3, "/Sink");
  ZAM::XMLBufferWriter out3;
  Veltra::ShellQuarkSinkSmearingEnv::write(out3, "Sink", s);
  // The text is compared on the primary node only, while the reading and writing above run on
  // every node.
  if (ZAM::Layout::primaryNode()) {
    const std::string body = out.printCurrentContext() + out3.printCurrentContext();
    // XML allows a declaration only at the very start of a document, so one inside a group would
    // make the enclosing document malformed.
    EXPECT_EQ(body.find("<?xml"), std::string::npos) << body;
    const std::string t = out3.printCurrentContext();
    const size_t a = t.find("<SmearingParam>"), b = t.find("<Displacement>"),
                 c = t.find("<LinkSmearing>"), d = t.find("<quark_smear_firstP>true");
    // A tag that is not found gives npos, the largest size_t. If a, b or c were npos, the chain of
    // strict comparisons would already fail; d could be npos and still pass it, hence its own
    // check.
    EXPECT_TRUE(a < b && b < c && c < d && d != std::string::npos) << t;
    EXPECT_NE(t.find("<version>3</version>"), std::string::npos);
  }
}

}  // namespace
