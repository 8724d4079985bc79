// The anisotropy parameters (io/aniso_io.h) on 1 and 2 processes: the
// group read with its defaults, written back and printed.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "io/aniso_io.h"
#include "record_header_test_util.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace record_header_test;
using ZAM::multi1d;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;

namespace {

// ---- Anisotropy ---------------------------------------------------------------

struct WithAniso {
  // The tests read this member directly to see what the nested read produced.
  AnisoParam_t aniso;
  static const RecordLayout<WithAniso>& layout() {
    // Built on the first call and shared afterwards. The tag AnisoParam ties the child element to
    // the member aniso.
    static const RecordLayout<WithAniso> l =
        RecordLayout<WithAniso>("WithAniso").member("AnisoParam", &WithAniso::aniso);
    return l;
  }
};

TEST(RecordHeaders, AnisotropyParameters) {
  struct Case {
    const char* inner;
    bool anisoP;
    int t_dir;
    double xi_0, nu;
  };
  // With anisoP false the other elements have no effect: the second case supplies t_dir 0, xi_0
  // 2.5 and nu 0.8, yet expects 3, 1.0 and 1.0. With anisoP true they count, and an absent nu
  // becomes 1.0.
  const Case cases[] = {
      {"<anisoP>false</anisoP>", false, 3, 1.0, 1.0},
      {"<anisoP>false</anisoP><t_dir>0</t_dir><xi_0>2.5</xi_0><nu>0.8</nu>", false, 3, 1.0, 1.0},
      {"<anisoP>true</anisoP><t_dir>3</t_dir><xi_0>2.0</xi_0>", true, 3, 2.0, 1.0},
      {"<anisoP>true</anisoP><t_dir>1</t_dir><xi_0>2.0</xi_0><nu>0.75</nu>", true, 1, 2.0, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    Doc d(std::string("<AnisoParam>") + c.inner + "</AnisoParam>");
    AnisoParam_t a;
    // The value 7 matches no case, so a read that left t_dir alone would fail the check below.
    a.t_dir = 7;
    const std::string out = printed([&] { read(d.xml, "/AnisoParam", a); });
    EXPECT_EQ(out, "Reading an AnisoParam_t\n");
    EXPECT_EQ(a.anisoP, c.anisoP);
    EXPECT_EQ(a.t_dir, c.t_dir);
    EXPECT_EQ(a.xi_0, c.xi_0);
    EXPECT_EQ(a.nu, c.nu);
  }
  // A default record is written and parsed again, so the four values below are the defaults as
  // they appear in XML.
  Doc w(everywhere(written("AnisoParam", AnisoParam_t())));
  EXPECT_EQ(w.xml.count("/w/AnisoParam/*"), 4);
  EXPECT_EQ(text(w.xml, "/w/AnisoParam/anisoP"), "false");
  EXPECT_EQ(text(w.xml, "/w/AnisoParam/t_dir"), "3");
  EXPECT_EQ(text(w.xml, "/w/AnisoParam/xi_0"), "1");
  EXPECT_EQ(text(w.xml, "/w/AnisoParam/nu"), "1");
  AnisoParam_t back;
  // Set opposite to the document, so that the false below must come from the read.
  back.anisoP = true;
  printed([&] { read(w.xml, "/w/AnisoParam", back); });
  EXPECT_FALSE(back.anisoP);

  // As a member of another declared record: the same reader, announcement
  // included.
  Doc outer("<P><AnisoParam><anisoP>true</anisoP><t_dir>2</t_dir><xi_0>3</xi_0></AnisoParam></P>");
  WithAniso wa;
  EXPECT_EQ(printed([&] { readRecord(outer.xml, "/P", wa); }), "Reading an AnisoParam_t\n");
  EXPECT_EQ(wa.aniso.t_dir, 2);
  EXPECT_EQ(wa.aniso.nu, 1.0);

  // xi_0 has no default once anisoP is true: leaving it out ends the read with an XPath error,
  // whereas a missing nu is accepted.
  Doc bad("<AnisoParam><anisoP>true</anisoP><t_dir>3</t_dir></AnisoParam>");
  AnisoParam_t b;
  std::string got;
  printed([&] { got = xml_test::outcome([&] { read(bad.xml, "/AnisoParam", b); return std::string(); }); });
  EXPECT_EQ(got.substr(0, 15), "S:XPath Query: ");
}


}  // namespace
