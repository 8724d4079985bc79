// The NPR_VERTEX measurement on a 4^3 x 8 lattice, on 1 and 4 processes:
// the output block in its order with the default fermion state echoed, the
// record file (file XML with the parameters, the headers and the gauge
// record; 16 x 9 records for one link, the empty path's gamma-5 trace
// equal to |F|^2), the state's links reaching the plaquettes, the block
// moved to its own file by xml_file, and ids that XML must escape.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hadron_test_util.h"
#include "npr_vertex_meas_test_util.h"
#include "npr_vertex_test_util.h"
#include "util/gauge/mesplq.h"
#include "zam_stdio.h"

namespace {

using nprmeastest::NprEntry;

// Added to the names of the files the tests write and read back, so that a name is built the same
// way in both places.
std::string np() { return bbmeastest::processTag(); }

// Bases are built before members, so Lattice48 comes ahead of the initializers of U and F, which
// already create lattice fields. SetUp then stores these same fields, and the tests compare the
// measurement's output with U and F directly.
class NprVertexMeas : public ::testing::Test, public bbmeastest::Lattice48 {
 protected:
  // The source position "1 2 3 4" is read back as t_srce from the propagator's record XML in
  // BlockAndRecordFile.
  void SetUp() override {
    bbmeastest::storeBuildingBlocksInputs(U, F, hadrontest::randomProp(2), "1 2 3 4");
  }
  // Runs e; the main output as text.
  std::string run(const NprEntry& e) { return bbmeastest::outputOf("NPR_VERTEX", e.text()); }
  // Each call parses the text afresh, so paths start at the document's root: /out for the main
  // output, /NprVertex for a block in a file of its own.
  static std::string textAt(const std::string& xml, const std::string& path) {
    std::istringstream is(xml);
    ZAM::XMLReader r(is);
    std::string s;
    ZAM::read(r, path, s);
    return s;
  }
  static int countAt(const std::string& xml, const std::string& path) {
    std::istringstream is(xml);
    ZAM::XMLReader r(is);
    return r.count(path);
  }
  // Guards the checks on written files. Work that all processes share, such as a global sum, has
  // to come before the early return that uses it.
  bool primary() const { return ZAM::Layout::nodeNumber() == 0; }

  ZAM::multi1d<ZAM::LatticeColorMatrix> U = gaugetest::gaugeFrom(5, gaugetest::randomSU3);
  ZAM::LatticePropagator F = hadrontest::randomProp(1);
};

TEST_F(NprVertexMeas, BlockAndRecordFile) {
  NprEntry e;
  e.file_name = "npr_meas" + np() + ".lime";
  const std::string xml = run(e);
  const char* const order[] = {"update_no", "ProgramInfo", "Output_version", "Input",
                               "Config_info", "Observables", "ForwardProp"};
  EXPECT_EQ(countAt(xml, "/out/NprVertex/*"), 7);
  // XPath positions count from 1, hence k + 1: *[1][self::update_no] matches only if the first
  // child has that name. With the count of 7 above, this fixes both the order and the absence of
  // further children.
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(countAt(xml, "/out/NprVertex/*[" + std::to_string(k + 1) + "][self::" + order[k] +
                               "]"),
              1)
        << order[k];
  EXPECT_EQ(textAt(xml, "/out/NprVertex/Output_version/out_version"), "2");
  EXPECT_EQ(textAt(xml, "/out/NprVertex/Input/Param/version"), "1");
  EXPECT_EQ(textAt(xml, "/out/NprVertex/Input/Param/links_max"), "1");
  EXPECT_EQ(textAt(xml, "/out/NprVertex/Input/Param/FermState/Name"), "PERIODIC_FERM_STATE");
  EXPECT_EQ(textAt(xml, "/out/NprVertex/Input/NamedObject/file_name"), e.file_name);
  EXPECT_EQ(textAt(xml, "/out/NprVertex/ForwardProp/PropRecordXML/Propagator/PropSource/Source/"
                        "t_srce"),
            "1 2 3 4");
  std::istringstream checks(textAt(xml, "/out/NprVertex/ForwardProp/PropCheck"));
  std::vector<double> slices;
  // Reads numbers until extraction fails at the end of the text. There should be one per time
  // slice, 8 here, adding up to |F|^2.
  for (double v; checks >> v;) slices.push_back(v);
  EXPECT_EQ(slices.size(), 8u);
  double sum = 0;
  for (double v : slices) sum += v;
  // norm2 sums over all processes, so each of them must call it before the non-primary ones return
  // below.
  const double norm = gaugetest::toDouble(ZAM::norm2(F));
  EXPECT_NEAR(sum, norm, 1e-12 * norm);
  if (!primary()) return;
  const nprtest::VertexFile f = nprtest::readVertexFile(e.file_name);
  // 16 gammas times 9 paths: the empty one and one link in either sense along 4 directions.
  ASSERT_EQ(f.vertices.size(), 144u);
  for (const char* tag : {"<NprVertex>", "<Param>", "<links_max>1</links_max>", "<ForwardProp>",
                          "<PropSource>", "<Config>", "<unit"})
    EXPECT_NE(f.file_xml.find(tag), std::string::npos) << tag;
  // The diagonal of gamma 5. Record 15 is the last of the empty path's 16; weighting its spin
  // diagonal with these signs and summing over colour gives |F|^2.
  const double g5[4] = {1, 1, -1, -1};
  std::complex<double> t = 0;
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < 3; ++c) t += g5[s] * nprtest::spinColour(f.vertices[15].values, s, s, c, c);
  EXPECT_NEAR(t.real(), norm, 1e-12 * norm);
}

// An antiperiodic fermion state flips the time links of the last slice,
// which leaves the plaquettes and changes the link trace: the observables
// written are those of the state's links.
TEST_F(NprVertexMeas, ObservablesAreOfTheStateLinks) {
  NprEntry e;
  e.links_max = "0";
  e.file_name = "npr_state" + np() + ".lime";
  // Only the fourth boundary factor, that of time, is -1.
  e.fermstate =
      "<FermState><Name>SIMPLE_FERM_STATE</Name><FermionBC><FermBC>SIMPLE_FERMBC</FermBC>"
      "<boundary>1 1 1 -1</boundary></FermionBC></FermState>";
  const std::string xml = run(e);
  // Reference values from the stored links, without the boundary sign. A time plaquette holding
  // flipped links holds two of them, so (-1)(-1) = 1 and t must agree. The link trace takes each
  // link singly and must differ; if U itself were measured, the difference would vanish.
  double w, s, t, link;
  Veltra::MesPlq(U, w, s, t, link);
  std::istringstream is(xml);
  ZAM::XMLReader r(is);
  double t_written = 0, link_written = 0;
  ZAM::read(r, "/out/NprVertex/Observables/t_plaq", t_written);
  ZAM::read(r, "/out/NprVertex/Observables/link", link_written);
  EXPECT_NEAR(t_written, t, 1e-12);
  EXPECT_GT(std::abs(link_written - link), 1e-6);
  EXPECT_EQ(textAt(xml, "/out/NprVertex/Input/Param/FermState/Name"), "SIMPLE_FERM_STATE");
}

TEST_F(NprVertexMeas, XmlFileTakesTheBlockAndIdsAreEscaped) {
  // The map's key is the plain id; the entry below names it in escaped form, since its fields are
  // pasted into XML text.
  bbmeastest::storeProp("f&<x>", F,
                        "<Propagator><ForwardProp><version>9</version><quarkSpinType>FULL"
                        "</quarkSpinType><obsvP>true</obsvP><FermionAction><FermAct>WILSON"
                        "</FermAct><Mass>0.1</Mass></FermionAction><InvertParam><invType>"
                        "CG_INVERTER</invType><RsdCG>1e-08</RsdCG><MaxCG>100</MaxCG>"
                        "</InvertParam></ForwardProp><PropSource><version>6</version><Source>"
                        "<version>2</version><SourceType>POINT_SOURCE</SourceType><j_decay>3"
                        "</j_decay><t_srce>0 0 0 0</t_srce></Source></PropSource></Propagator>");
  NprEntry e;
  e.links_max = "0";
  e.prop_id = "f&amp;&lt;x&gt;";
  e.file_name = "npr_esc" + np() + "&amp;.lime";
  e.xml_file = "npr_block" + np() + ".xml";
  const std::string xml = run(e);
  // The main output keeps a short block of two children, one of them the name of the file that
  // took the rest.
  EXPECT_EQ(countAt(xml, "/out/NprVertex/*"), 2);
  EXPECT_EQ(textAt(xml, "/out/NprVertex/xml_file"), e.xml_file);
  if (!primary()) return;
  const std::string block = bbmeastest::fileText(e.xml_file);
  EXPECT_EQ(textAt(block, "/NprVertex/Input/NamedObject/prop_id"), "f&<x>");
  EXPECT_EQ(textAt(block, "/NprVertex/Input/NamedObject/file_name"), "npr_esc" + np() + "&.lime");
  // The file on disk has the plain "&" in its name. With links_max 0 only the empty path remains,
  // so 16 x 1 records.
  EXPECT_EQ(nprtest::readVertexFile("npr_esc" + np() + "&.lime").vertices.size(), 16u);
}

}  // namespace
