// The name of a measurement's own XML file (meas/inline/make_xml_file.h):
// the name given, whatever the update number.
#include <gtest/gtest.h>

#include "meas/inline/make_xml_file.h"

using namespace Veltra;

TEST(MakeXMLFileName, ReturnsTheNameWhateverTheUpdate) {
  EXPECT_EQ(makeXMLFileName("meas.xml", 0), "meas.xml");
  EXPECT_EQ(makeXMLFileName("meas.xml", 7), "meas.xml");
}
