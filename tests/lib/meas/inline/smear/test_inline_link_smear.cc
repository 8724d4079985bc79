// The LINK_SMEAR measurement on a 4^4 lattice, on 1 and 4 processes: its
// entry, its output block in order, the field it stores with its documents
// (NONE a bit-for-bit copy with equal plaquette blocks, stout the smeared
// field), its printed lines, and the map failures it leaves to the caller.
#include <gtest/gtest.h>

#include <string>

#include "gauge_test_util.h"
#include "inline_test_util.h"
#include "meas/inline/smear/inline_link_smear.h"
#include "smear_test_util.h"
#include "xml_test_util.h"

using namespace inlinetest;
using Veltra::InlineLinkSmearEnv::Params;

namespace {

// Feeds LINK_SMEAR entries to the factory, runs them on the field stored as ls_in and looks at the
// results in three places: the XML block, the printed lines and the map entry ls_out. The fixture
// stores the input before each test and erases both ids after it, so no test sees an earlier
// result. The expected stout field comes from smeartest::smeared, given the same parameter text.
// The extra text is placed between Name and Param.
std::string entry(const std::string& param, const std::string& gauge_id,
                  const std::string& smeared_id, const std::string& extra = "") {
  return "<elem><Name>LINK_SMEAR</Name>" + extra + "<Param>" + param +
         "</Param><NamedObject><gauge_id>" + gauge_id + "</gauge_id><linksmear_id>" + smeared_id +
         "</linksmear_id></NamedObject></elem>";
}

const std::string kNone = "<LinkSmearingType>NONE</LinkSmearingType>";
// The text has no enclosing element, so it can stand inside Param for the measurement and inside
// LinkSmearing for the direct smearing.
const std::string kStout =
    "<LinkSmearingType>STOUT_SMEAR</LinkSmearingType><version>3</version>"
    "<smear_dirs>1 1 0 1</smear_dirs><link_smear_num>2</link_smear_num>"
    "<link_smear_fact>0.1</link_smear_fact>";

// LayoutReady is a base and not a member because bases are constructed before members: the layout
// then exists when u is initialised.
class LinkSmearMeasurement : public ::testing::Test, public gaugetest::LayoutReady {
 protected:
  void SetUp() override { store("ls_in", u, "<rec><origin>test</origin></rec>"); }
  void TearDown() override {
    // The check is needed because some tests never produce ls_out.
    for (const char* id : {"ls_in", "ls_out"})
      if (Veltra::TheNamedObjMap::Instance().check(id))
        Veltra::TheNamedObjMap::Instance().erase(id);
  }
  // The fixture is built anew for each test from the same arguments. The stored input is compared
  // against this field, so the tests must not change it.
  Gauge u = gaugetest::gaugeFrom(61, gaugetest::randomSU3);
};

TEST_F(LinkSmearMeasurement, NoneStoresACopyUnderTheNewIdWithTheInputRecord) {
  auto list = readList(entry(kNone, "ls_in", "ls_out"));
  ZAM::XMLBufferWriter out;
  const std::string said = printed([&] { (*list[0])(3, out); });
  EXPECT_TRUE(matches(said, "Link smearing type = NONE\n" + endLines("LINK_SMEAR"))) << said;

  const Gauge v = stored("ls_out");
  // With NONE the links are passed on without arithmetic, so equality is exact and needs no
  // tolerance.
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(smeartest::sameField(v[mu], u[mu])) << mu;
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(fileXML("ls_out"), "<gauge><id>0</id></gauge>");
    // The record is the one SetUp stored with ls_in, carried over to the new id, whereas the file
    // document is newly made and not taken from the input.
    EXPECT_EQ(recordXML("ls_out"), "<rec><origin>test</origin></rec>");
  }

  ZAM::XMLReader r(out);
  EXPECT_TRUE(childrenAre(
      r, "/linksmear",
      {"update_no", "Input", "Config_info", "Output_version", "Observables", "Link_observables"}));
  EXPECT_EQ(text(r, "/linksmear/update_no"), "3");
  EXPECT_TRUE(childrenAre(r, "/linksmear/Input", {"Param", "NamedObject"}));
  EXPECT_EQ(text(r, "/linksmear/Input/Param/LinkSmearingType"), "NONE");
  EXPECT_EQ(text(r, "/linksmear/Input/NamedObject/gauge_id"), "ls_in");
  EXPECT_EQ(text(r, "/linksmear/Input/NamedObject/linksmear_id"), "ls_out");
  EXPECT_EQ(text(r, "/linksmear/Config_info/rec/origin"), "test");
  EXPECT_EQ(text(r, "/linksmear/Output_version/out_version"), "1");
  // One block is measured on the input and the other on the stored field. With NONE these are the
  // same links, so the blocks must agree.
  EXPECT_TRUE(sameBlocks(r, "/linksmear/Observables", "/linksmear/Link_observables"));
}

TEST_F(LinkSmearMeasurement, StoutStoresTheSmearedFieldAndItsPlaquettes) {
  auto list = readList(entry(kStout, "ls_in", "ls_out"));
  ZAM::XMLBufferWriter out;
  const std::string said = printed([&] { (*list[0])(0, out); });
  EXPECT_TRUE(matches(said,
                      "Link smearing type = STOUT_SMEAR\nStout Smear gauge field\nGauge field "
                      "Stout-smeared!\n" +
                          endLines("LINK_SMEAR")))
      << said;

  // The parameter text is the one from the entry under another root element, so both smearings
  // work from equal settings and the fields can be compared exactly.
  const Gauge expect = smeartest::smeared("<LinkSmearing>" + kStout + "</LinkSmearing>", u);
  const Gauge v = stored("ls_out");
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(smeartest::sameField(v[mu], expect[mu])) << mu;

  ZAM::XMLBufferWriter plaq;
  Veltra::MesPlq(plaq, "Link_observables", v);
  ZAM::XMLReader r(out), p(plaq);
  EXPECT_EQ(text(r, "/linksmear/Link_observables/w_plaq"), text(p, "/Link_observables/w_plaq"));
  // The plaquette before smearing must differ from the one after it; otherwise a smearing that did
  // nothing could pass the comparison of the blocks.
  EXPECT_NE(text(r, "/linksmear/Observables/w_plaq"), text(p, "/Link_observables/w_plaq"));
  // The echo holds the Param element as given.
  EXPECT_EQ(text(r, "/linksmear/Input/Param/smear_dirs"), "1 1 0 1");
  EXPECT_EQ(text(r, "/linksmear/Input/Param/link_smear_fact"), "0.1");
}

TEST_F(LinkSmearMeasurement, FrequencyAndTheGroupAsRead) {
  // Three elements are joined into one list. The ids "a" and "b" are not in the map, which does no
  // harm, since reading an entry does not look them up. The second entry gives Frequency twice and
  // so gets 1, like the third, which gives none.
  auto list = readList(entry(kNone, "a", "b", "<Frequency>4</Frequency>") +
                       entry(kNone, "a", "b", "<Frequency>4</Frequency><Frequency>5</Frequency>") +
                       entry(kStout, "a", "b"));
  EXPECT_EQ(list[0]->getFrequency(), 4u);
  EXPECT_EQ(list[1]->getFrequency(), 1u);
  EXPECT_EQ(list[2]->getFrequency(), 1u);

  std::istringstream is(entry(kStout, "a", "b"));
  ZAM::XMLReader r(is);
  const Veltra::InlineLinkSmearEnv::InlineMeas m(r, "/elem");
  const Params& p = m.parameters();
  EXPECT_EQ(p.param.id, "STOUT_SMEAR");
  // The smearing parameters are kept as a type name and a path to their group, which lets the echo
  // below return the Param children as they were given.
  EXPECT_EQ(p.param.path, "/Param");
  EXPECT_EQ(p.named_obj.gauge_id, "a");
  EXPECT_EQ(p.named_obj.linksmear_id, "b");
  ZAM::XMLBufferWriter w;
  write(w, "Input", p);
  ZAM::XMLReader back(w);
  EXPECT_TRUE(childrenAre(back, "/Input", {"Param", "NamedObject"}));
  EXPECT_TRUE(childrenAre(
      back, "/Input/Param",
      {"LinkSmearingType", "version", "smear_dirs", "link_smear_num", "link_smear_fact"}));
  EXPECT_EQ(back.count("/Input/Frequency"), 0);
}

// An id the map does not hold, or an entry of another kind, passes to the
// caller before anything is written.
TEST_F(LinkSmearMeasurement, MapFailuresPassBeforeTheBlockOpens) {
  Veltra::TheNamedObjMap::Instance().create<ZAM::LatticeFermion>("ls_fermion");
  // The first entry names an id that was never stored. The second names one that exists but holds
  // a fermion, so the lookup succeeds and the conversion to a gauge field fails.
  auto list = readList(entry(kNone, "nosuch", "ls_out") + entry(kNone, "ls_fermion", "ls_out"));
  ZAM::XMLBufferWriter out;
  // Had the measurement returned normally, the result would be "ran"; the expected text therefore
  // shows that the exception left the call.
  EXPECT_EQ(xml_test::outcome([&] {
              (*list[0])(0, out);
              return std::string("ran");
            }),
            "S:NamedObjectMap::get : unknown id = nosuch\n");
  bool cast = false;
  try {
    (*list[1])(0, out);
  } catch (const std::bad_cast&) {
    cast = true;
  }
  EXPECT_TRUE(cast);
  // Both runs were given this writer, so an empty context shows that neither had opened its block
  // when it failed.
  EXPECT_EQ(out.printCurrentContext(), "");
  EXPECT_FALSE(Veltra::TheNamedObjMap::Instance().check("ls_out"));
  // TearDown erases only ls_in and ls_out, so this id has to be removed here.
  Veltra::TheNamedObjMap::Instance().erase("ls_fermion");
}

}  // namespace
