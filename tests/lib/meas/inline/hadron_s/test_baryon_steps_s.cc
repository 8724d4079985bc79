// The nucleon steps of the staggered spectrum on 4^3 x 8, on 1, 2 and 4
// processes: the ten nucleons of the fuzzed basis with unit propagators
// (each slice 36 V3 / 8), the layout of their block, and the description
// of a basis for each source kind.
#include <gtest/gtest.h>

#include <sstream>

#include "gauge_test_util.h"
#include "inline_test_util.h"
#include "meas/inline/hadron_s/baryon_steps_s.h"

namespace {

struct BaryonSteps : public ::testing::Test {
  void SetUp() override { gaugetest::ensureLayout(4, 4, 4, 8); }
};

std::string written(const std::function<void(ZAM::XMLWriter&)>& f) {
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "root");
  f(xml);
  ZAM::pop(xml);
  return xml.str();
}

TEST_F(BaryonSteps, UnitPropagatorsGiveThirtySixEighthsOfTheSpatialVolume) {
  const ZAM::LatticeStaggeredPropagator one = 1.0;
  std::istringstream is(written([&](ZAM::XMLWriter& xml) {
    Veltra::compute_vary_baryon_s(xml, 5, 2, 3, one, one, one, one);
  }));
  ZAM::XMLReader r(is);
  const std::string B = "/root/baryon_correlators";
  EXPECT_TRUE(inlinetest::childrenAre(
      r, B,
      {"source_time", "smearing_info", "srcLLL_sinkLLL_nucleon", "srcLLL_sinkFLL_nucleon",
       "srcFLL_sinkLLL_nucleon", "srcFLL_sinkFLL_nucleon", "srcLLL_sinkFFL_nucleon",
       "srcFFL_sinkLLL_nucleon", "srcFFL_sinkFFL_nucleon", "srcLLL_sinkFFF_nucleon",
       "srcFFF_sinkLLL_nucleon", "srcFFF_sinkFFF_nucleon"}));
  EXPECT_EQ(inlinetest::text(r, B + "/source_time"), "5");
  EXPECT_EQ(r.count(B + "/*[contains(name(), 'nucleon')]/elem"), 80);
  EXPECT_EQ(r.count(B + "/*[contains(name(), 'nucleon')]/elem[re = 288 and im = 0]"), 80);
  EXPECT_EQ(inlinetest::text(r, B + "/smearing_info/smearing_basis[1]/source_type"), "LOCAL_SRC");
  EXPECT_EQ(r.count(B + "/smearing_info/smearing_basis[1]/fuzzed_width"), 0);
  EXPECT_EQ(inlinetest::text(r, B + "/smearing_info/smearing_basis[2]/element_tag"), "F");
  EXPECT_EQ(inlinetest::text(r, B + "/smearing_info/smearing_basis[2]/fuzzed_width"), "2");
}

// The nucleon is written from the source slice: a propagator diag(t+1, 1,
// 1) has 36 (t + 1) per even site on slice t.
TEST_F(BaryonSteps, NucleonStartsAtTheSourceSlice) {
  ZAM::LatticeStaggeredPropagator q = 1.0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    gaugetest::wordsAt(q, i)[0] = gaugetest::coordsOf(i)[3] + 1.0;
  std::istringstream is(written([&](ZAM::XMLWriter& xml) {
    Veltra::ks_compute_baryon("n", q, q, q, xml, 3, 6);
  }));
  ZAM::XMLReader r(is);
  ASSERT_EQ(r.count("/root/n/elem"), 8);
  for (int k = 0; k < 8; ++k) {
    double re = 0;
    ZAM::read(r, "/root/n/elem[" + std::to_string(k + 1) + "]/re", re);
    EXPECT_EQ(re, 288.0 * ((k + 6) % 8 + 1)) << k;
  }
}

TEST_F(BaryonSteps, SmearingBasisNamesItsSourceKind) {
  std::istringstream is(written([&](ZAM::XMLWriter& xml) {
    Veltra::write_smearing_info("G", Veltra::GAUGE_INVAR_LOCAL_SOURCE, xml, 3);
    Veltra::write_smearing_info("X", static_cast<Veltra::stag_src_enum>(7), xml, 3);
  }));
  ZAM::XMLReader r(is);
  EXPECT_TRUE(inlinetest::childrenAre(r, "/root/smearing_basis[1]", {"element_tag", "source_type"}));
  EXPECT_EQ(inlinetest::text(r, "/root/smearing_basis[1]/source_type"), "GAUGE_INVAR_LOCAL_SOURCE");
  EXPECT_TRUE(inlinetest::childrenAre(r, "/root/smearing_basis[2]", {"element_tag"}));
}

}  // namespace
