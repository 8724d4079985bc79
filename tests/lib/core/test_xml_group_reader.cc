// XML parameter groups kept as text (core/xml_group_reader.h): a group read
// whole with its key and path and read again below that path. Run on 1 and
// 4 processes: values read must agree on every node.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/xml_group_reader.h"
#include "same_bits.h"
#include "xml_test_util.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::XMLReader;

using xml_test::openText;
using xml_test::primary;

namespace {

const char* const kInput =
    "<Param>"
    "<FermionAction><FermAct>WILSON</FermAct><Kappa>0.11</Kappa>"
    "<FermionBC><FermBC>SIMPLE_FERMBC</FermBC></FermionBC></FermionAction>"
    "<InvertParam><version>3</version><invType>CG_INVERTER</invType></InvertParam>"
    "</Param>";

TEST(GroupXML, ReadsTheGroupWholeWithItsKeyAndPath) {
  XMLReader top;
  openText(top, kInput);
  XMLReader param(top, "/Param");
  GroupXML_t g = readXMLGroup(param, "FermionAction", "FermAct");
  EXPECT_EQ(g.id, "WILSON");
  EXPECT_EQ(g.path, "/FermionAction");
  EXPECT_TRUE(veltra_test::sameOnEveryNode(g.id + g.path));

  XMLReader direct(param, "FermionAction");
  std::ostringstream printed;
  direct.print(printed);
  EXPECT_EQ(g.xml, printed.str());
  // The text is the group's own element with everything inside it; a
  // consumer reads it again under `path`.
  if (primary()) {
    EXPECT_EQ(g.xml.rfind("<FermionAction>", 0), 0u) << g.xml;
    EXPECT_NE(g.xml.find("<FermBC>SIMPLE_FERMBC</FermBC>"), std::string::npos) << g.xml;
    EXPECT_EQ(g.xml.find("InvertParam"), std::string::npos) << g.xml;
  }
  XMLReader again;
  openText(again, g.xml);
  XMLReader group(again, g.path);
  double kappa = 0;
  std::string bc;
  read(group, "Kappa", kappa);
  read(group, "FermionBC/FermBC", bc);
  EXPECT_EQ(kappa, 0.11);
  EXPECT_EQ(bc, "SIMPLE_FERMBC");

  // A key below the group's top level, and a copy that goes its own way.
  GroupXML_t inv = readXMLGroup(param, "InvertParam", "invType");
  EXPECT_EQ(inv.id, "CG_INVERTER");
  GroupXML_t copy = inv;
  copy.id = "OTHER";
  copy.xml.clear();
  EXPECT_EQ(inv.id, "CG_INVERTER");
  EXPECT_FALSE(primary() && inv.xml.empty());

  GroupXML_t none;
  EXPECT_TRUE(none.xml.empty() && none.id.empty() && none.path.empty());
}

}  // namespace
