// The SPECTRUM_S parameters on a 4^3 x 8 lattice, on 1 and 2 processes:
// the elements read only under their switches and their values otherwise,
// and the Input block, which echoes only some of what was read. The
// refusals of bad values run in tests/mainprogs (staggered_spectrum.expect).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gauge_test_util.h"
#include "inline_test_util.h"
#include "meas/inline/hadron_s/inline_spectrum_params_s.h"

namespace {

using Veltra::InlineStaggeredSpectrumParams;

struct SpectrumParamsTest : public ::testing::Test {
  void SetUp() override { gaugetest::ensureLayout(4, 4, 4, 8); }
};

// An entry whose Param holds the switches given (each "true" or "false"
// by name; absent ones false) and the extra elements.
std::string entry(const std::string& switches, const std::string& extra) {
  const char* names[] = {"Meson_local", "Baryon_local", "Baryon_vary", "LocalPion_vary",
                         "disconnected_local", "disconnected_fuzz", "singletPs_Conn_local",
                         "eight_pions", "eight_scalars", "eight_rhos", "sym_shift_oper",
                         "gauge_invar_oper", "loop_checkpoint"};
  std::string p = "<version>1</version>";
  for (const char* n : names) {
    const bool on = (" " + switches + " ").find(std::string(" ") + n + " ") != std::string::npos;
    p += std::string("<") + n + ">" + (on ? "true" : "false") + "</" + n + ">";
  }
  return "<elem><Param>" + p +
         "<boundary>1 1 1 -1</boundary><t_srce>0 1 2 5</t_srce><nrow>4 4 4 8</nrow>"
         "<src_seperation>2</src_seperation>" +
         extra +
         "</Param><Inversion><Mass>0.1</Mass><u0>0.8</u0><RsdCG>1e-8</RsdCG><MaxCG>77</MaxCG>"
         "</Inversion><NamedObject><gauge_id>g</gauge_id></NamedObject></elem>";
}

InlineStaggeredSpectrumParams readEntry(const std::string& text) {
  std::istringstream is(text);
  ZAM::XMLReader xml(is);
  return Veltra::readRecord<InlineStaggeredSpectrumParams>(xml, "/elem");
}

TEST_F(SpectrumParamsTest, SwitchesDecideWhatIsRead) {
  // gauge_invar_oper true: no gauge-fixing values needed; Baryon_vary
  // false: a given fuzz_width is ignored even with LocalPion_vary.
  const InlineStaggeredSpectrumParams a =
      readEntry(entry("gauge_invar_oper LocalPion_vary", "<fuzz_width>3</fuzz_width>"));
  EXPECT_EQ(a.param.fuzz_width, 0);
  EXPECT_TRUE(a.param.LocalPion_vary);
  EXPECT_EQ(a.param.t_srce[3], 5);
  EXPECT_EQ(a.param.src_seperation, 2);
  EXPECT_EQ(a.prop_param.Mass, 0.1);
  EXPECT_EQ(a.prop_param.u0, 0.8);
  EXPECT_EQ(a.prop_param.MaxCG, 77);
  EXPECT_EQ(a.prop_param.numRestarts, 1);
  EXPECT_EQ(a.named_obj.gauge_id, "g");
  EXPECT_EQ(a.xml_file, "");

  const InlineStaggeredSpectrumParams b = readEntry(entry(
      "Baryon_vary",
      "<GFAccu>1e-6</GFAccu><OrPara>1.5</OrPara><GFMax>9</GFMax><fuzz_width>3</fuzz_width>"));
  EXPECT_EQ(b.param.fuzz_width, 3);
  EXPECT_EQ(b.param.GFMax, 9);

  // gauge_invar_oper false needs all three gauge-fixing values.
  EXPECT_THROW(readEntry(entry("", "<GFAccu>1e-6</GFAccu><OrPara>1.5</OrPara>")), std::string);
  EXPECT_THROW(readEntry(entry("Baryon_vary gauge_invar_oper", "")), std::string);
}

TEST_F(SpectrumParamsTest, InputEchoesOnlyTheWrittenElements) {
  const InlineStaggeredSpectrumParams p = readEntry(
      entry("Baryon_local Baryon_vary gauge_invar_oper eight_pions", "<fuzz_width>2</fuzz_width>"));
  ZAM::XMLBufferWriter buf;
  write(buf, "Input", p);
  std::istringstream is(buf.str());
  ZAM::XMLReader r(is);
  EXPECT_TRUE(inlinetest::childrenAre(r, "/Input", {"Param", "Inversion", "NamedObject", "xml_file"}));
  EXPECT_TRUE(inlinetest::childrenAre(
      r, "/Input/Param",
      {"version", "Meson_local", "Baryon_local", "Baryon_vary", "disconnected_local",
       "disconnected_fuzz", "boundary", "nrow", "t_srce"}));
  EXPECT_TRUE(inlinetest::childrenAre(r, "/Input/Inversion", {"Mass", "RsdCG", "MaxCG"}));
  EXPECT_EQ(inlinetest::text(r, "/Input/Param/version"), "1");
  EXPECT_EQ(inlinetest::text(r, "/Input/Param/Baryon_local"), "true");
  EXPECT_EQ(inlinetest::text(r, "/Input/Param/Meson_local"), "false");
  EXPECT_EQ(inlinetest::text(r, "/Input/Param/boundary"), "1 1 1 -1");
  EXPECT_EQ(inlinetest::text(r, "/Input/Param/t_srce"), "0 1 2 5");
  EXPECT_EQ(inlinetest::text(r, "/Input/Inversion/MaxCG"), "77");
  EXPECT_EQ(inlinetest::text(r, "/Input/NamedObject/gauge_id"), "g");
  EXPECT_EQ(inlinetest::text(r, "/Input/xml_file"), "");
}

}  // namespace
