// The source, sink and propagator record headers (io/qprop_io.h) on 1 and
// 2 processes: every writer's group read back by its reader, the
// conversions of the old versions (with their printed rebuilt documents),
// the choices the readers make between elements, the multi-mass and
// forward propagator headers and the boundary array of an action group.
// The fatal paths run in processes of their own (probes/header_probe.cc).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "io/qprop_io.h"
#include "io/seqprop_io.h"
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

// A whole Source group that gives its coordinates in t_srce and has no t_source. A reader must
// therefore work out the time slice as the entry of t_srce along j_decay: with j_decay 3 that is
// the last number, 7, which the round-trip test expects back as t_source.
const char* kPointSource =
    "<Source><version>1</version><SourceType>POINT_SOURCE</SourceType>"
    "<j_decay>3</j_decay><t_srce>0 0 0 7</t_srce></Source>";

// ---- Source and sink headers ----------------------------------------------------

// Where the time slice and the decay direction come from: t_source beats
// t_srce, and the copy inside Source beats the header's own j_decay.
TEST(RecordHeaders, SourceTimeSliceAndDirectionComeFromTheSourceGroup) {
  // One row per rule: source_inner is pasted inside the Source group, header_j_decay beside it in
  // the header, and the two ints are what the header must hold after the read.
  struct Case {
    const char* source_inner;
    const char* header_j_decay;
    int t_source, j_decay;
  };
  // Row one gives both forms, and the explicit 5 wins over the 7 in t_srce. Row three sets the
  // header's own j_decay to 2 and still expects 3 from the group. Row four shows that the slice is
  // t_srce[j_decay] and not simply the last entry: with j_decay 0 the coordinates 6 0 0 7 give 6.
  const Case cases[] = {
      {"<j_decay>3</j_decay><t_source>5</t_source><t_srce>0 0 0 7</t_srce>", "3", 5, 3},
      {"<j_decay>3</j_decay><t_srce>0 0 0 7</t_srce>", "3", 7, 3},
      {"<j_decay>3</j_decay><t_srce>0 0 0 7</t_srce>", "2", 7, 3},
      {"<j_decay>0</j_decay><t_srce>6 0 0 7</t_srce>", "3", 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source_inner);
    Doc d(std::string("<h><version>6</version><Source><SourceType>POINT_SOURCE</SourceType>") +
          c.source_inner + "</Source><j_decay>" + c.header_j_decay + "</j_decay></h>");
    PropSourceConst_t h;
    read(d.xml, "/h", h);
    EXPECT_EQ(h.t_source, c.t_source);
    EXPECT_EQ(h.j_decay, c.j_decay);
    EXPECT_EQ(h.source.id, "POINT_SOURCE");
    // The group is kept as a document of its own, so its path starts at /Source and no longer
    // mentions the /h it was read from. Code that opens source.xml again depends on this.
    EXPECT_EQ(h.source.path, "/Source");
  }
}

// Written and read back, each source or sink header keeps its group (text,
// key, path) and direction; a default header writes only its numbers.
TEST(RecordHeaders, SourceAndSinkHeadersRoundTrip) {
  {
    // A header that was never read has no Source text, so the writer leaves the group out. What
    // remains is version, j_decay and t_source, with -1 marking the last two as unset; the count
    // of three below makes sure nothing else slips in.
    Doc d(everywhere(written("PropSource", PropSourceConst_t())));
    EXPECT_EQ(text(d.xml, "/w/PropSource/version"), "6");
    EXPECT_EQ(d.xml.count("/w/PropSource/Source"), 0);
    EXPECT_EQ(text(d.xml, "/w/PropSource/j_decay"), "-1");
    EXPECT_EQ(text(d.xml, "/w/PropSource/t_source"), "-1");
    EXPECT_EQ(d.xml.count("/w/PropSource/*"), 3);
  }
  Doc src(std::string("<h><version>6</version>") + kPointSource + "</h>");
  PropSourceConst_t a;
  read(src.xml, "/h", a);
  Doc d1(everywhere(written("PropSource", a)));
  PropSourceConst_t b;
  read(d1.xml, "/w/PropSource", b);
  // Comparing the whole text, and not just single fields, shows that a second pass through writer
  // and reader neither drops nor reformats anything in the group.
  EXPECT_EQ(b.source.xml, a.source.xml);
  EXPECT_EQ(b.source.id, "POINT_SOURCE");
  EXPECT_EQ(b.t_source, 7);
  EXPECT_EQ(ints(b.getTSrce()), "0 0 0 7");

  Doc smear(std::string("<h><version>6</version>") + kPointSource + "</h>");
  PropSourceSmear_t s;
  read(smear.xml, "/h", s);
  Doc d2(everywhere(written("Smear", s)));
  PropSourceSmear_t s2;
  read(d2.xml, "/w/Smear", s2);
  EXPECT_EQ(s2.source.xml, s.source.xml);
  EXPECT_EQ(s2.j_decay, 3);
  EXPECT_EQ(text(d2.xml, "/w/Smear/version"), "6");

  // The group says 2 and the header says 1, so a reader that took the wrong j_decay would be
  // caught here. The value must still be 2 after the header is written and read once more.
  Doc sink("<h><version>5</version><Sink><version>1</version><SinkType>POINT_SINK</SinkType>"
           "<j_decay>2</j_decay></Sink><j_decay>1</j_decay></h>");
  PropSinkSmear_t k;
  read(sink.xml, "/h", k);
  EXPECT_EQ(k.j_decay, 2);
  Doc d3(everywhere(written("PropSink", k)));
  PropSinkSmear_t k2;
  read(d3.xml, "/w/PropSink", k2);
  EXPECT_EQ(k2.sink.xml, k.sink.xml);
  EXPECT_EQ(k2.sink.id, "POINT_SINK");
  EXPECT_EQ(k2.j_decay, 2);
  EXPECT_EQ(text(d3.xml, "/w/PropSink/version"), "5");
}

// Version-5 source headers become version 6: the rebuilt document is
// printed between the markers and read again.
TEST(RecordHeaders, VersionFiveSourcesAreRebuilt) {
  // The pairs in in_source hold a path below /Source and the text expected there in the rebuilt
  // group. They need not list every element, so a row can check just what is special about its
  // type.
  struct Case {
    const char* type;
    const char* coords;
    const char* extra;
    int t_source;
    std::vector<std::pair<std::string, std::string>> in_source;
  };
  const char* shell =
      "<ShellSource><SourceSmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind>"
      "<wvf_param>2.5</wvf_param><wvfIntPar>10</wvfIntPar></SourceSmearingParam>"
      "<laplace_power>0</laplace_power><link_smear_fact>0.25</link_smear_fact>"
      "<link_smear_num>4</link_smear_num><disp_length>1</disp_length><disp_dir>2</disp_dir>"
      "</ShellSource>";
  // In version 5 t_source holds four coordinates, and the slice is the one along j_decay: 1 2 3 4
  // with direction 3 gives 4. The point and shell groups keep all four numbers as t_srce, while
  // the wall group keeps just the slice, 5, as t_source. The shell row also expects group version
  // 2, and its smearing and link smearing each gain a no_smear_dir equal to j_decay.
  const Case cases[] = {
      {"POINT_SOURCE", "1 2 3 4", "", 4,
       {{"version", "1"}, {"SourceType", "POINT_SOURCE"}, {"t_srce", "1 2 3 4"}, {"j_decay", "3"}}},
      {"WALL_SOURCE", "0 0 0 5", "", 5,
       {{"version", "1"}, {"SourceType", "WALL_SOURCE"}, {"t_source", "5"}}},
      {"RAND_Z2_WALL_SOURCE", "0 0 0 6", "", 6, {{"SourceType", "RAND_Z2_WALL_SOURCE"}}},
      {"SHELL_SOURCE", "1 1 1 2", shell, 2,
       {{"version", "2"},
        {"SmearingParam/wvf_kind", "GAUGE_INV_GAUSSIAN"},
        {"SmearingParam/wvf_param", "2.5"},
        {"SmearingParam/wvfIntPar", "10"},
        {"SmearingParam/no_smear_dir", "3"},
        {"Displacement/DisplacementType", "SIMPLE_DISPLACEMENT"},
        {"Displacement/disp_length", "1"},
        {"Displacement/disp_dir", "2"},
        {"LinkSmearing/LinkSmearingType", "APE_SMEAR"},
        {"LinkSmearing/link_smear_num", "4"},
        {"LinkSmearing/link_smear_fact", "0.25"},
        {"LinkSmearing/no_smear_dir", "3"},
        {"t_srce", "1 1 1 2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Doc d(std::string("<h><version>5</version><source_type>") + c.type +
          "</source_type><wave_state>S_WAVE</wave_state><j_decay>3</j_decay><t_source>" +
          c.coords + "</t_source>" + c.extra + "</h>");
    PropSourceConst_t h;
    // The read happens inside the lambda so that what the conversion prints can be collected. The
    // header h is captured by reference and is checked after the call.
    const std::string out = printed([&] { read(d.xml, "/h", h); });
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the output begins with this marker. Text printed ahead of it would fail the test.
    EXPECT_EQ(out.rfind("source_xml = XX\n<Param>", 0), 0u) << out;
    EXPECT_NE(out.find("</Param>XX\n"), std::string::npos) << out;
    EXPECT_EQ(h.t_source, c.t_source);
    EXPECT_EQ(h.j_decay, 3);
    EXPECT_EQ(h.source.id, c.type);
    Doc s(h.source.xml);
    for (const auto& e : c.in_source) EXPECT_EQ(text(s.xml, "/Source/" + e.first), e.second);
  }
}

// Sinks follow the same pattern as the old sources, but there is no time slice to work out. The
// flat sink_type and j_decay move into a Sink group, and the shell's smearing, link and
// displacement values are sorted into subgroups.
TEST(RecordHeaders, VersionFourSinksAreRebuilt) {
  const char* shell =
      "<ShellSink><SinkSmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind>"
      "<wvf_param>1.5</wvf_param><wvfIntPar>3</wvfIntPar></SinkSmearingParam>"
      "<laplace_power>0</laplace_power><link_smear_fact>0.5</link_smear_fact>"
      "<link_smear_num>2</link_smear_num><disp_length>0</disp_length><disp_dir>0</disp_dir>"
      "</ShellSink>";
  for (const char* type : {"POINT_SINK", "WALL_SINK", "SHELL_SINK"}) {
    SCOPED_TRACE(type);
    const std::string t = type;
    // The ShellSink element is added for the shell type alone; point and wall sinks must convert
    // without it.
    Doc d("<h><version>4</version><sink_type>" + t +
          "</sink_type><wave_state>S_WAVE</wave_state><j_decay>3</j_decay>" +
          (t == "SHELL_SINK" ? shell : "") + "</h>");
    PropSinkSmear_t h;
    const std::string out = printed([&] { read(d.xml, "/h", h); });
    EXPECT_EQ(out.rfind("sink_xml = XX\n<Param>", 0), 0u) << out;
    EXPECT_EQ(h.sink.id, t);
    EXPECT_EQ(h.j_decay, 3);
    Doc s(h.sink.xml);
    // Only the shell group is rebuilt as version 2, the others as version 1. This is the version
    // of the Sink group, not of the header around it.
    EXPECT_EQ(text(s.xml, "/Sink/version"), t == "SHELL_SINK" ? "2" : "1");
    EXPECT_EQ(text(s.xml, "/Sink/j_decay"), "3");
    if (t == "SHELL_SINK") {
      EXPECT_EQ(text(s.xml, "/Sink/SmearingParam/wvf_param"), "1.5");
      EXPECT_EQ(text(s.xml, "/Sink/LinkSmearing/no_smear_dir"), "3");
      EXPECT_EQ(text(s.xml, "/Sink/Displacement/DisplacementType"), "SIMPLE_DISPLACEMENT");
    }
  }
}

// A wall source writes t_source, not t_srce: its coordinates cannot be
// given, and the failure is printed and passed on.
TEST(RecordHeaders, TimeSourceOfWallSourceFails) {
  // Reading this header works, because t_source alone is enough for the slice. The failure comes
  // later, when getTSrce goes back to the stored group and asks for the coordinates, which is why
  // the read stands outside the captured part.
  Doc d("<h><version>6</version><Source><SourceType>WALL_SOURCE</SourceType><j_decay>3</j_decay>"
        "<t_source>2</t_source></Source></h>");
  PropSourceConst_t h;
  read(d.xml, "/h", h);
  testing::internal::CaptureStderr();
  const std::string got = xml_test::outcome([&] { return ints(h.getTSrce()); });
  const std::string err = everywhere(testing::internal::GetCapturedStderr());
  EXPECT_EQ(got.rfind("S:XPath Query: ", 0), 0u) << got;
  // The first two characters of the outcome, S and a colon, are the test helper's mark and not
  // part of the message. With them cut off, the same text must appear on stderr behind the
  // reader's own prefix.
  EXPECT_EQ(err, "Error reading source: " + got.substr(2) + "\n");
}

// ---- Propagator headers -------------------------------------------------------

TEST(RecordHeaders, PropagatorHeaderRoundTripsInEveryCurrentForm) {
  // Both numbers are accepted on input, but the writer knows one form: a header read as version 10
  // is written as version 9. The second read therefore always goes through the version 9 branch.
  for (int version : {9, 10}) {
    SCOPED_TRACE(version);
    Doc d(propHeader(version, std::string("<quarkSpinType>LOWER</quarkSpinType><obsvP>false</obsvP>") +
                                  kFermAct + kInvert));
    VeltraProp_t p;
    read(d.xml, "/h", p);
    EXPECT_EQ(p.quarkSpinType, QUARK_SPIN_TYPE_LOWER);
    EXPECT_FALSE(p.obsvP);
    EXPECT_EQ(p.fermact.id, "UNPRECONDITIONED_WILSON");
    EXPECT_EQ(p.invParam.id, "CG_INVERTER");
    Doc w(everywhere(written("ForwardProp", p)));
    EXPECT_EQ(text(w.xml, "/w/ForwardProp/version"), "9");
    VeltraProp_t q;
    read(w.xml, "/w/ForwardProp", q);
    EXPECT_EQ(q.quarkSpinType, p.quarkSpinType);
    EXPECT_EQ(q.obsvP, p.obsvP);
    EXPECT_EQ(q.fermact.xml, p.fermact.xml);
    EXPECT_EQ(q.invParam.xml, p.invParam.xml);
    EXPECT_EQ(ints(getFermActBoundary(q.fermact)), "1 1 1 -1");
  }
  // A record written before any read says FULL.
  Doc w(everywhere(written("P", VeltraProp_t())));
  // The defaults must already be writable values, since a caller may fill in only part of a header
  // before writing it.
  EXPECT_EQ(text(w.xml, "/w/P/quarkSpinType"), "FULL");
  EXPECT_EQ(text(w.xml, "/w/P/obsvP"), "true");
}

// Older headers differ in where they keep the spin choice, the obsvP flag and the boundary. Each
// block feeds one generation to the same reader and checks that it ends up in the current fields.
TEST(RecordHeaders, OlderPropagatorHeaders) {
  struct Case {
    int version;
    std::string body;
    QuarkSpinType spin;
    bool obsvP;
  };
  const std::string act_inv = std::string(kFermAct) + kInvert;
  // A true nonRelProp turns into UPPER and a false one into FULL. Version 7 may leave out obsvP,
  // which then counts as true, but a value that is given is kept, as the last row shows with
  // false.
  const Case cases[] = {
      {8, "<nonRelProp>true</nonRelProp><obsvP>false</obsvP>" + act_inv, QUARK_SPIN_TYPE_UPPER, false},
      {8, "<nonRelProp>false</nonRelProp><obsvP>true</obsvP>" + act_inv, QUARK_SPIN_TYPE_FULL, true},
      {7, "<nonRelProp>true</nonRelProp>" + act_inv, QUARK_SPIN_TYPE_UPPER, true},
      {7, "<nonRelProp>false</nonRelProp><obsvP>false</obsvP>" + act_inv, QUARK_SPIN_TYPE_FULL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Doc d(propHeader(c.version, c.body));
    VeltraProp_t p;
    read(d.xml, "/h", p);
    EXPECT_EQ(p.quarkSpinType, c.spin);
    EXPECT_EQ(p.obsvP, c.obsvP);
    EXPECT_EQ(p.fermact.id, "UNPRECONDITIONED_WILSON");
  }

  // Versions 5 and 6: the boundary goes inside the action.
  const std::string old_act =
      "<FermionAction><FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>0.1</Mass></FermionAction>";
  // Version 5 has no nonRelProp, so its spin type falls back to FULL; version 6 has the flag and
  // gives UPPER. Neither carries obsvP, which becomes true.
  for (int version : {5, 6}) {
    SCOPED_TRACE(version);
    Doc d(propHeader(version, (version == 6 ? "<nonRelProp>true</nonRelProp>" : "") + old_act +
                                  "<boundary>1 1 1 -1</boundary>" + kInvert));
    VeltraProp_t p;
    read(d.xml, "/h", p);
    EXPECT_EQ(p.fermact.id, "UNPRECONDITIONED_WILSON");
    EXPECT_EQ(p.fermact.path, "//FermionAction");
    EXPECT_EQ(p.quarkSpinType, version == 6 ? QUARK_SPIN_TYPE_UPPER : QUARK_SPIN_TYPE_FULL);
    EXPECT_TRUE(p.obsvP);
    Doc a(p.fermact.xml);
    // The three children are FermAct, Mass and the boundary moved in from the header. The count
    // would catch a boundary that was added twice or an element lost on the way.
    EXPECT_EQ(a.xml.count("/FermionAction/*"), 3);
    EXPECT_EQ(text(a.xml, "/FermionAction/Mass"), "0.1");
    EXPECT_EQ(text(a.xml, "/FermionAction/boundary"), "1 1 1 -1");
    EXPECT_EQ(ints(getFermActBoundary(p.fermact)), "1 1 1 -1");
  }

  // Version 4: the whole old header becomes the action.
  Doc d4(propHeader(4, "<FermAct>WILSON</FermAct><Kappa>0.12</Kappa><boundary>1 1 1 1</boundary>" +
                           std::string(kInvert)));
  VeltraProp_t p4;
  read(d4.xml, "/h", p4);
  EXPECT_EQ(p4.fermact.id, "WILSON");
  Doc a4(p4.fermact.xml);
  // The five children are version, FermAct, Kappa, boundary and InvertParam, so the action also
  // holds a copy of the solver group. The solver is still read into invParam as well.
  EXPECT_EQ(a4.xml.count("/FermionAction/*"), 5);
  EXPECT_EQ(text(a4.xml, "/FermionAction/version"), "4");
  EXPECT_EQ(a4.xml.count("/FermionAction/InvertParam/invType"), 1);
  EXPECT_EQ(p4.invParam.id, "CG_INVERTER");
}

TEST(RecordHeaders, MissingRequiredElementsPassToTheCaller) {
  const std::string act_inv = std::string(kFermAct) + kInvert;
  {
    Doc d(propHeader(8, "<nonRelProp>true</nonRelProp>" + act_inv));  // no obsvP
    VeltraProp_t p;
    // The lambda returns an empty string, so a read that wrongly succeeds cannot match. Only the
    // first 15 characters are compared, which is exactly the length of the expected prefix; the
    // rest of the message is left open.
    EXPECT_EQ(xml_test::outcome([&] { read(d.xml, "/h", p); return std::string(); }).substr(0, 15),
              "S:XPath Query: ");
  }
  {
    Doc d(propHeader(8, "<MultiMasses>0.1 0.2</MultiMasses>" + act_inv));  // no nonRelProp
    VeltraMultiProp_t p;
    EXPECT_EQ(xml_test::outcome([&] { read(d.xml, "/h", p); return std::string(); }).substr(0, 15),
              "S:XPath Query: ");
  }
  {
    // A version 2 header has to name its j_decay inside the group. No default is filled in here,
    // unlike the version 1 form, where the direction becomes 3.
    Doc d("<h><version>2</version><SeqSource><SeqSourceType>NUCL_U_UNPOL</SeqSourceType>"
          "<t_sink>8</t_sink><sink_mom>0 0 0</sink_mom></SeqSource></h>");  // no j_decay
    SeqSource_t s;
    EXPECT_EQ(xml_test::outcome([&] { read(d.xml, "/h", s); return std::string(); }).substr(0, 15),
              "S:XPath Query: ");
  }
}

TEST(RecordHeaders, MultiMassHeaders) {
  Doc d(propHeader(9, std::string("<MultiMasses>0.1 0.25</MultiMasses>") + kFermAct + kInvert +
                          "<quarkSpinType>UPPER</quarkSpinType>"));
  VeltraMultiProp_t p;
  read(d.xml, "/h", p);
  Doc w(everywhere(written("Multi", p)));
  EXPECT_EQ(text(w.xml, "/w/Multi/version"), "9");
  VeltraMultiProp_t q;
  read(w.xml, "/w/Multi", q);
  // This must be an ASSERT: with a shorter array the lines below would index past its end. The
  // four elem() calls then peel off the nested levels of the number type down to the plain double.
  ASSERT_EQ(q.MultiMasses.size(), 2);
  EXPECT_EQ(q.MultiMasses[0].elem().elem().elem().elem(), 0.1);
  EXPECT_EQ(q.MultiMasses[1].elem().elem().elem().elem(), 0.25);
  EXPECT_EQ(q.quarkSpinType, QUARK_SPIN_TYPE_UPPER);
  EXPECT_EQ(q.fermact.xml, p.fermact.xml);

  // The boundary and the action come after the solver here, so the reader must find elements by
  // name and not by order. As in the single-mass header, the outer boundary has to end up where
  // getFermActBoundary finds it.
  Doc d6(propHeader(6, std::string("<MultiMasses>0.3</MultiMasses><nonRelProp>false</nonRelProp>") +
                           kInvert + "<boundary>1 1 1 -1</boundary>"
                           "<FermionAction><FermAct>WILSON</FermAct></FermionAction>"));
  VeltraMultiProp_t p6;
  read(d6.xml, "/h", p6);
  EXPECT_EQ(p6.fermact.path, "/FermionAction");
  EXPECT_EQ(p6.fermact.id, "WILSON");
  EXPECT_EQ(ints(getFermActBoundary(p6.fermact)), "1 1 1 -1");
}


TEST(RecordHeaders, ForwardPropagatorWithAndWithoutWrapper) {
  const ForwardProp_t f = sampleForward(5);
  // With the name "." the writer opens no element of its own, so the four fields land directly
  // under the root w. With a real name, as further down, w has that single child and the reader is
  // pointed at it.
  Doc bare(everywhere(written(".", f)));
  EXPECT_EQ(bare.xml.count("/w/*"), 4);
  EXPECT_EQ(text(bare.xml, "/w/version"), "1");
  EXPECT_EQ(bare.xml.count("/w/PropSink"), 1);
  ForwardProp_t g;
  read(bare.xml, "/w", g);
  expectSameForward(f, g);

  Doc wrapped(everywhere(written("elem", f)));
  EXPECT_EQ(wrapped.xml.count("/w/*"), 1);
  ForwardProp_t h;
  read(wrapped.xml, "/w/elem", h);
  expectSameForward(f, h);
  EXPECT_EQ(h.source_header.t_source, 5);
}

TEST(RecordHeaders, BoundaryOfAnActionGroup) {
  struct Case {
    const char* inner;
    const char* boundary;
  };
  // Rows one and two hold two different boundaries, so they show the order of preference: the one
  // in FermState/FermionBC first, then the one in FermionBC, and the bare element only when
  // neither group is there.
  const Case cases[] = {
      {"<FermState><FermionBC><boundary>1 1 1 -1</boundary></FermionBC></FermState>"
       "<boundary>1 1 1 1</boundary>",
       "1 1 1 -1"},
      {"<FermionBC><boundary>-1 1 1 1</boundary></FermionBC><boundary>1 1 1 1</boundary>",
       "-1 1 1 1"},
      {"<boundary>1 -1 1 1</boundary>", "1 -1 1 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    Doc d(std::string("<FermionAction><FermAct>W</FermAct>") + c.inner + "</FermionAction>");
    const GroupXML_t g = readXMLGroup(d.xml, "/FermionAction", "FermAct");
    EXPECT_EQ(ints(getFermActBoundary(g)), c.boundary);
  }
  Doc d("<FermionAction><FermAct>W</FermAct></FermionAction>");
  const GroupXML_t g = readXMLGroup(d.xml, "/FermionAction", "FermAct");
  testing::internal::CaptureStderr();
  const std::string got = xml_test::outcome([&] { return ints(getFermActBoundary(g)); });
  const std::string err = everywhere(testing::internal::GetCapturedStderr());
  const std::string none = "Error: neither FermionBC group nor boundary found";
  // The message is thrown unchanged but printed twice: once where the boundary is found missing,
  // and once more with the "Error reading fermact" prefix before it is passed on. The check on
  // stderr fixes both lines and their order.
  EXPECT_EQ(got, "S:" + none);
  EXPECT_EQ(err, none + "\nError reading fermact: " + none + "\n");
}


}  // namespace
