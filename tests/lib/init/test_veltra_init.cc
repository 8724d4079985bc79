// The program's file names (init/veltra_init.h): relative names go below
// the working directory, absolute and ./ names stay as given.
#include <gtest/gtest.h>

#include "init/veltra_init.h"

using namespace Veltra;

TEST(FileNames, RelativeNamesGoBelowTheDirectory) {
  EXPECT_EQ(getCWD(), ".");
  EXPECT_EQ(getXMLInputFileName(), "./DATA");
  EXPECT_EQ(getXMLOutputFileName(), "./XMLDAT");
  EXPECT_EQ(getXMLLogFileName(), "./XMLLOG");
  setCWD("/data/run");
  setXMLInputFileName("in.xml");
  setXMLOutputFileName("./out.xml");
  setXMLLogFileName("/abs/log.xml");
  EXPECT_EQ(getXMLInputFileName(), "/data/run/in.xml");
  EXPECT_EQ(getXMLOutputFileName(), "./out.xml");
  EXPECT_EQ(getXMLLogFileName(), "/abs/log.xml");
  setXMLInputFileName("");
  EXPECT_EQ(getXMLInputFileName(), "/data/run/");
  EXPECT_EQ(getCWD(), "/data/run");
  setCWD(".");
  setXMLInputFileName("DATA");
  setXMLOutputFileName("XMLDAT");
  setXMLLogFileName("XMLLOG");
  EXPECT_FALSE(isXMLOutputOpen());
}
