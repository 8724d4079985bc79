// The propagator builders of the staggered spectrum on a random SU(3)
// field on 4^3 x 8, on 1, 2 and 4 processes: each column read back as the
// source it solves (M psi), the fuzzed sinks and sources of the variational
// basis, the solve records, and the APE-smeared links (direction 3 kept,
// SU(3), smoother).
#include <gtest/gtest.h>

#include "meas/inline/hadron_s/staggered_spectrum_props_s.h"
#include "meas/smear/fuzz_smear.h"
#include "util/gauge/mesplq.h"
#include "staggered_spectrum_test_util.h"
#include "util/ferm/transf.h"

namespace {

using namespace spectrumtest;
typedef ZAM::LatticeStaggeredPropagator SP;

SF columnOf(const SP& q, int c) {
  SF f;
  Veltra::PropToFerm(q, f, c);
  return f;
}

struct SpectrumProps : SpectrumSolve {
  // The links that fuzz, and fuzzing with them (width 1, time left out).
  Gauge smeared = [this] {
    Gauge s(ZAM::Nd);
    Veltra::DoFuzzing(u, s, 3);
    return s;
  }();
  SF fuzzed(const SF& f) const {
    SF g;
    Veltra::fuzz_smear(smeared, f, g, 1, 3);
    return g;
  }
  void expectSolves(const SF& psi, const SF& want, const std::string& what) const {
    EXPECT_LE(gaugetest::maxDiff(sourceOf(psi), want), 1e-9 * gaugetest::maxWord(want)) << what;
  }
};

int countOf(const ZAM::XMLBufferWriter& xml, const std::string& path) {
  std::istringstream is(xml.str());
  ZAM::XMLReader r(is);
  return r.count(path);
}

TEST_F(SpectrumProps, VariationalBasisFuzzesSinksAndSources) {
  const int t_source = 6;
  SF psi, psi_fuzzed;
  SP LL, FL, LF, FF;
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "root");
  const int n = Veltra::MakeFuzzedCornerProp(psi, 1, true, false, u, smeared, qprop, xml, kRsd,
                                             kMass, 3, true, psi_fuzzed, LL, FL, LF, FF, t_source);
  ZAM::pop(xml);
  for (int c = 0; c < ZAM::Nc; ++c) {
    const SF local = point({0, 0, 0, t_source}, c);
    expectSolves(columnOf(LL, c), local, "LL");
    expectSolves(columnOf(LF, c), fuzzed(local), "LF");
    EXPECT_LE(gaugetest::maxDiff(columnOf(FL, c), fuzzed(columnOf(LL, c))), 1e-13);
    EXPECT_LE(gaugetest::maxDiff(columnOf(FF, c), fuzzed(columnOf(LF, c))), 1e-13);
  }
  // The fuzzed source is a new solve, not the local one again.
  EXPECT_GT(gaugetest::maxDiff(LF, LL), 1e-3);
  EXPECT_EQ(countOf(xml, "/root/Qprop"), 6);

  // Without fuzzing only the local basis is solved and written.
  SP LL2, FL2 = 7.0, LF2 = 7.0, FF2 = 7.0;
  ZAM::XMLBufferWriter xml2;
  ZAM::push(xml2, "root");
  const int n2 = Veltra::MakeFuzzedCornerProp(psi, 1, true, false, u, smeared, qprop, xml2, kRsd,
                                              kMass, 3, false, psi_fuzzed, LL2, FL2, LF2, FF2,
                                              t_source);
  ZAM::pop(xml2);
  EXPECT_TRUE(gaugetest::sameBitsField(LL2, LL));
  const SP seven = 7.0;
  EXPECT_TRUE(gaugetest::sameBitsField(FL2, seven));
  EXPECT_TRUE(gaugetest::sameBitsField(FF2, seven));
  EXPECT_EQ(countOf(xml2, "/root/Qprop"), 3);
  EXPECT_LT(n2, n);
}

TEST_F(SpectrumProps, EightCornersAndTheSingleCornerSolveTheirSources) {
  const int t_source = 2;
  ZAM::multi1d<SP> stag_prop;
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "root");
  Veltra::build_basic_8_props(stag_prop, Veltra::GAUGE_INVAR_LOCAL_SOURCE, true, false, u, qprop,
                              xml, kRsd, kMass, 3, t_source);
  ZAM::multi1d<int> origin(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) origin[mu] = mu == 3 ? t_source : 0;
  ASSERT_EQ(stag_prop.size(), 8);
  for (int corner = 0; corner < 8; ++corner) {
    ZAM::multi1d<int> delta = offset({corner & 1, (corner >> 1) & 1, (corner >> 2) & 1, 0});
    for (int c = 0; c < ZAM::Nc; ++c)
      expectSolves(columnOf(stag_prop[corner], c),
                   Veltra::gaugeInvariantPointSource(origin, delta, c, u, false),
                   "corner " + std::to_string(corner));
  }
  // The records of corner 0 only.
  SP prop;
  SF psi;
  Veltra::MakeCornerProp(psi, true, false, u, qprop, xml, kRsd, kMass, 3, prop,
                         Veltra::GAUGE_INVAR_LOCAL_SOURCE, t_source);
  ZAM::pop(xml);
  EXPECT_EQ(countOf(xml, "/root/Qprop"), 6);
  EXPECT_EQ(countOf(xml, "/root/Qprop[Staggered_src_tag=0]"), 6);
  EXPECT_LE(gaugetest::maxDiff(prop, stag_prop[0]), 1e-9);
}

// Ten APE passes: direction 3 keeps its links, the others stay in SU(3)
// and are smoothed: the spatial plaquette of a rough field grows.
TEST_F(SpectrumProps, FuzzingLinksAreApeSmearedSpatialLinks) {
  EXPECT_TRUE(gaugetest::sameBitsField(smeared[3], u[3]));
  for (int mu = 0; mu < 3; ++mu) {
    EXPECT_GT(gaugetest::maxDiff(smeared[mu], u[mu]), 1e-2) << mu;
    EXPECT_LE(gaugetest::maxOverSites([&](int i) {
                return double(gaugetest::su3Deviation(gaugetest::at(smeared[mu], i)));
              }),
              1e-12)
        << mu;
  }
  double w = 0, s_before = 0, s_after = 0, t = 0, link = 0;
  Veltra::MesPlq(u, w, s_before, t, link);
  Veltra::MesPlq(smeared, w, s_after, t, link);
  EXPECT_GT(s_after, s_before + 0.3);
}

}  // namespace
