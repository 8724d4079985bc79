// The APPLY_GAUGE_STATE measurement on a 4^4 lattice, on 1 and 4
// processes, with the periodic gauge state: its entry and defaults, its
// output block in order, the field it stores (the input bit for bit) with
// its documents, equal plaquette blocks, the Input echo read back as
// parameters, and a later PLAQUETTE of the stored field.
#include <gtest/gtest.h>

#include <string>

#include "gauge_test_util.h"
#include "inline_test_util.h"
#include "meas/inline/glue/inline_apply_gauge_state.h"
#include "meas/inline/glue/inline_glue_aggregate.h"

using namespace inlinetest;
using Veltra::InlineGaugeStateParams;

namespace {

const std::string kPeriodic = "<GaugeState><Name>PERIODIC_GAUGE_STATE</Name></GaugeState>";

// The state XML is pasted inside Param, while extra lands between Name and Param. That is how a
// test adds Frequency elements as siblings of Param.
std::string entry(const std::string& state, const std::string& gauge_id,
                  const std::string& output_id, const std::string& extra = "") {
  return "<elem><Name>APPLY_GAUGE_STATE</Name>" + extra + "<Param><version>1</version>" + state +
         "</Param><NamedObject><gauge_id>" + gauge_id + "</gauge_id><output_id>" + output_id +
         "</output_id></NamedObject></elem>";
}

// Base classes are constructed before members, so LayoutReady has finished by the time u is
// filled. Moving that set-up into SetUp would come too late for u.
class ApplyGaugeState : public ::testing::Test, public gaugetest::LayoutReady {
 protected:
  void SetUp() override { store("gs_in", u, "<rec><origin>state test</origin></rec>"); }
  // gs_out exists only after a test has run the measurement; the frequency test never creates it.
  // Hence the check before each erase, which also leaves the map free of both ids for the next
  // test.
  void TearDown() override {
    for (const char* id : {"gs_in", "gs_out"})
      if (Veltra::TheNamedObjMap::Instance().check(id))
        Veltra::TheNamedObjMap::Instance().erase(id);
  }
  Gauge u = gaugetest::gaugeFrom(71, gaugetest::randomSU3);
};

TEST_F(ApplyGaugeState, PeriodicStateStoresTheFieldWithEqualBlocks) {
  auto list = readList(entry(kPeriodic, "gs_in", "gs_out"));
  ZAM::XMLBufferWriter out;
  // Update number 2 is passed here and must come back as update_no in the block below.
  const std::string said = printed([&] { (*list[0])(2, out); });
  EXPECT_TRUE(matches(said, endLines("APPLY_GAUGE_STATE"))) << said;

  // The links are compared on every process, the XML strings after them on the primary node only.
  const Gauge v = stored("gs_out");
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(smeartest::sameField(v[mu], u[mu])) << mu;
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(fileXML("gs_out"), "<gauge><id>0</id></gauge>");
    EXPECT_EQ(recordXML("gs_out"), "<rec><origin>state test</origin></rec>");
  }

  ZAM::XMLReader r(out);
  EXPECT_TRUE(childrenAre(
      r, "/apply_gauge_state",
      {"update_no", "Input", "Output_version", "Config_info", "Observables", "Link_observables"}));
  EXPECT_EQ(text(r, "/apply_gauge_state/update_no"), "2");
  EXPECT_TRUE(childrenAre(r, "/apply_gauge_state/Input", {"Param", "NamedObject"}));
  EXPECT_TRUE(childrenAre(r, "/apply_gauge_state/Input/Param", {"version", "GaugeState"}));
  EXPECT_EQ(text(r, "/apply_gauge_state/Input/Param/version"), "1");
  EXPECT_EQ(text(r, "/apply_gauge_state/Input/Param/GaugeState/Name"), "PERIODIC_GAUGE_STATE");
  EXPECT_TRUE(childrenAre(r, "/apply_gauge_state/Input/NamedObject", {"gauge_id", "output_id"}));
  EXPECT_EQ(text(r, "/apply_gauge_state/Output_version/out_version"), "1");
  EXPECT_EQ(text(r, "/apply_gauge_state/Config_info/rec/origin"), "state test");
  // The periodic state leaves the links as they were, so the block taken before it and the one
  // taken after must agree.
  EXPECT_TRUE(
      sameBlocks(r, "/apply_gauge_state/Observables", "/apply_gauge_state/Link_observables"));

  // The echo is an entry's parameters again.
  const Veltra::InlineGaugeState echo(r, "/apply_gauge_state/Input");
  // Input holds just Param and NamedObject, as checked above. With no Frequency to read, the echo
  // falls back to 1.
  EXPECT_EQ(echo.getFrequency(), 1u);
  const InlineGaugeStateParams& back = echo.parameters();
  EXPECT_EQ(back.param.cgs.id, "PERIODIC_GAUGE_STATE");
  EXPECT_EQ(back.named_obj.gauge_id, "gs_in");
  EXPECT_EQ(back.named_obj.output_id, "gs_out");

  // A later PLAQUETTE without a state reports this run's Link_observables.
  auto plaq = readList(
      "<elem><Name>PLAQUETTE</Name><Param><version>2</version></Param><NamedObject><gauge_id>"
      "gs_out</gauge_id></NamedObject></elem>");
  ZAM::XMLBufferWriter pout;
  (*plaq[0])(0, pout);
  ZAM::XMLReader p(pout);
  // The leaves are compared as text, so the two measurements must print the same digits, not
  // merely close values.
  for (const char* leaf : {"w_plaq", "s_plaq", "t_plaq", "plane_13_plaq", "link"})
    EXPECT_EQ(text(p, std::string("/Plaquette/") + leaf),
              text(r, std::string("/apply_gauge_state/Link_observables/") + leaf))
        << leaf;
}

TEST_F(ApplyGaugeState, FrequencyDefaultsAndRegistration) {
  // The ids a and b are never stored. That is fine here because the entries are only constructed,
  // not run. One Frequency element gives its value, 6; two give the default 1, neither 6 nor 7.
  auto list =
      readList(entry(kPeriodic, "a", "b", "<Frequency>6</Frequency>") +
               entry(kPeriodic, "a", "b", "<Frequency>6</Frequency><Frequency>7</Frequency>"));
  EXPECT_EQ(list[0]->getFrequency(), 6u);
  EXPECT_EQ(list[1]->getFrequency(), 1u);
  // The pointer form of the cast yields null on a wrong type, so a mismatch fails this expectation
  // instead of throwing.
  EXPECT_NE(dynamic_cast<Veltra::InlineGaugeState*>(&*list[0]), nullptr);

  // No XML is read for this object, so its empty strings come from default construction alone.
  const InlineGaugeStateParams defaults;
  EXPECT_EQ(defaults.param.cgs.xml, "");
  EXPECT_EQ(defaults.named_obj.gauge_id, "");
  EXPECT_EQ(defaults.named_obj.output_id, "");

  EXPECT_TRUE(Veltra::InlineGlueAggregateEnv::registerAll());
  EXPECT_TRUE(Veltra::InlineGaugeStateEnv::registerAll());
}

}  // namespace
