// The start configuration group Cfg_t (io/cfg_io.h): read, written back
// and refused with an unknown type. Run on 1 and 4 processes.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "io/cfg_io.h"
#include "xml_test_util.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;
using xml_test::openText;
using xml_test::valueAt;

TEST(CfgGroup, ReadWriteAndUnknownType) {
  XMLReader r;
  openText(r, "<veltra><Cfg><cfg_type>UNIT</cfg_type><cfg_file>none</cfg_file></Cfg></veltra>");
  Cfg_t cfg;
  read(r, "/veltra/Cfg", cfg);
  EXPECT_EQ(cfg.cfg_type, CFG_TYPE_UNIT);
  EXPECT_EQ(cfg.cfg_file, "none");

  XMLBufferWriter out;
  // The name passed here does not reach the document: the group is found under /Cfg below.
  write(out, "ignored", cfg);
  EXPECT_EQ(valueAt<std::string>(out, "/Cfg/cfg_type"), "UNIT");
  EXPECT_EQ(valueAt<std::string>(out, "/Cfg/cfg_file"), "none");

  XMLReader bad;
  // Type names are matched with their case, so unit is not UNIT. cfg_file is present, which leaves
  // the type as the only fault.
  openText(bad, "<Cfg><cfg_type>unit</cfg_type><cfg_file>x</cfg_file></Cfg>");
  std::ostringstream dump;
  // Output goes to a local stream during the failing read and must be switched back before that
  // stream is destroyed.
  ZARIR::cout.init(&dump);
  const std::string got = xml_test::outcome([&] {
    read(bad, "/Cfg", cfg);
    return std::string("read");
  });
  ZARIR::cout.init(&std::cout);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(got.rfind("S:No enum CfgType registered for string unit", 0), 0u) << got;
}
