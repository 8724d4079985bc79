// The static-light potential correlators, on a 4^3 x 8 lattice, on 1, 2
// and 4 processes: the sixteen correlators against references worked out
// from gathered site values (the translation running forward and backward),
// their order and zeros before the source slice, their gauge invariance,
// the single mesons against the static-light meson, coincident sources,
// the spin transpose and the lines printed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "meas/hadron/mesQlPOT_w.h"
#include "meas/hadron/mesQl_w.h"
#include "static_test_util.h"
#include "util/ft/sftmom.h"
#include "zam_xmlio.h"

using namespace gaugetest;
using namespace statictest;
using quarktest::Gauge;
using ZAM::LatticeColorMatrix;
using ZAM::LatticePropagator;

namespace {

// Written order of the group: the order test matches entry k against child k + 1. The same strings
// are the keys filled by correlatorsAt, so a name absent there makes ref.at(name) throw.
const char* const kNames[] = {"Meson1U", "Meson1D", "Meson2U", "Meson2D", "Meson1", "Meson2",
                              "A1S1Sp1", "A1S1Sm1", "A2S1Sp1", "A2S1Sm1", "A1S0",   "A2S0",
                              "I1S1",    "I0S1",    "I1S0",    "I0S0"};

class StaticPotential : public ::testing::Test, public quarktest::QuarkLattice {
 protected:
  // Fixed seeds, with different ones for S1 and S2, so that swapping the two propagators changes
  // the results. phases holds the zero momentum only, with time (direction 3) as the decay
  // direction, so no phase factor enters the references.
  const Gauge u = gaugeFrom(13, randomSU3);
  const LatticePropagator S1 = randomField<LatticePropagator>(71);
  const LatticePropagator S2 = randomField<LatticePropagator>(72);
  const Veltra::SftMom phases{0, false, 3};
  const int Lt = 8;

  // Runs the measurement and returns its XML text, from which the tests read rows under /P. The
  // sources s1 and s2 belong to a and b in that order; every test here gives both the same time.
  std::string potential(const Gauge& v, const LatticePropagator& a, const LatticePropagator& b,
                        const std::vector<int>& s1, const std::vector<int>& s2) {
    return written([&](ZAM::XMLWriter& xml) {
      QlQlPOT(v, a, b, coords(s1), coords(s2), phases, xml, "P");
    });
  }
};

// The sixteen correlators at one site x of the first static quark's line,
// from the definitions with spin-colour matrices in long double.
std::map<std::string, Cx> correlatorsAt(const GatheredColour& u3, const GatheredProp& s1,
                                        const GatheredProp& s2, const std::vector<int>& x1,
                                        const std::vector<int>& x2, int t) {
  // The spin12 terms have opposite signs in up and down, so up + down = plus. That is why
  // averaging the U and D mesons gives the projector (1 + gamma_4) / 2.
  const Cx half(0.5L), i(0, 1);
  const S4 one = unitS4();
  const S4 plus = one + gammaN(8);
  const S4 spin12 = gammaN(3) + gammaN(11);
  const S4 up = half * (plus + Cx(-1) * (i * spin12)), down = half * (plus + i * spin12);
  const S4 A = (half * plus) * gammaN(5);
  const SC Pu = spinOnly(up), Pd = spinOnly(down), Am = spinOnly(A);

  // x and y lie on the two static lines at the same time t, a distance x2 - x1 apart. For
  // coincident sources y is x.
  const std::vector<int> x = at(x1, t), y = at(x2, t);
  const SC Q1 = colourOnly(staticLine(u3, x1, t)), Q2 = colourOnly(staticLine(u3, x2, t));
  const SC S1x = s1.at(x), S2x = s2.at(x);
  // the translated products at x are the untranslated ones at y
  const SC N = adjSC(s2.at(y)) * Q2, G = adjSC(s1.at(y)) * Q2;

  // The A1 entries are the direct terms, each light quark closing on its own static line: two
  // separate traces for S1, a product of colour traces for S0. The A2 entries are the exchange
  // terms, where G carries S1 to the second line; one trace runs through both lines, hence the
  // minus sign.
  std::map<std::string, Cx> c;
  c["Meson1U"] = traceSC(Q1 * Pu * adjSC(S1x));
  c["Meson1D"] = traceSC(Q1 * Pd * adjSC(S1x));
  c["Meson2U"] = traceSC(Q2 * Pu * adjSC(s2.at(y)));
  c["Meson2D"] = traceSC(Q2 * Pd * adjSC(s2.at(y)));
  c["A1S1Sp1"] = traceSC(Pu * Q1 * adjSC(S1x)) * traceSC(Pu * N);
  c["A1S1Sm1"] = traceSC(Pd * Q1 * adjSC(S1x)) * traceSC(Pd * N);
  c["A2S1Sp1"] = -traceSC(Q1 * G * Pu * adjSC(S2x) * Pu);
  c["A2S1Sm1"] = -traceSC(Q1 * G * Pd * adjSC(S2x) * Pd);
  c["A1S0"] = traceS4(colourTrace(adjSC(S1x) * Q1) * A * colourTrace(spinTransposeSC(N)) *
                      transposeS4(A));
  c["A2S0"] = -traceSC(G * Am * spinTransposeSC(adjSC(S2x)) * Q1 * Am);
  // From here on the entries are combinations of those above and must stay below them: operator[]
  // on a key not yet filled inserts a zero without complaint. The S1 sums have the factor half
  // because they average the two spin projections; S0 has a single one. I1 adds the exchange term
  // and I0 subtracts it.
  c["Meson1"] = half * (c["Meson1U"] + c["Meson1D"]);
  c["Meson2"] = half * (c["Meson2U"] + c["Meson2D"]);
  c["I1S1"] = half * (c["A1S1Sp1"] + c["A1S1Sm1"] + c["A2S1Sp1"] + c["A2S1Sm1"]);
  c["I0S1"] = half * (c["A1S1Sp1"] + c["A1S1Sm1"] - c["A2S1Sp1"] - c["A2S1Sm1"]);
  c["I1S0"] = c["A1S0"] + c["A2S0"];
  c["I0S0"] = c["A1S0"] - c["A2S0"];
  return c;
}

// Rebuilds each row from gathered site values and compares it with the row read back from the XML,
// relative to its largest entry.
TEST_F(StaticPotential, CorrelatorsMatchTheirDefinitions) {
  const GatheredColour u3(u[3]);
  const GatheredProp s1(S1), s2(S2);
  // (s1, s2): separations forward and backward, one of three steps
  // backward (one forward round the lattice), and none.
  const std::vector<std::vector<int>> pairs[] = {{{1, 2, 0, 3}, {3, 0, 1, 3}},
                                                 {{3, 0, 2, 0}, {0, 1, 2, 0}},
                                                 {{2, 2, 2, 6}, {2, 2, 2, 6}}};
  for (const auto& p : pairs) {
    const std::string doc = potential(u, S1, S2, p[0], p[1]);
    // One t0 serves both sources, so the two sites of a pair must share their time.
    const int t0 = p[0][3];
    std::vector<std::map<std::string, Cx>> ref;
    for (int t = t0; t < Lt; ++t) ref.push_back(correlatorsAt(u3, s1, s2, p[0], p[1], t));
    for (const char* name : kNames) {
      std::vector<Cx> expected(static_cast<size_t>(Lt), Cx(0));
      // Entry k belongs to slice t0 + k. With t0 = 3, entries 0 to 4 hold slices 3 to 7 and
      // entries 5 to 7 stay zero.
      for (int t = t0; t < Lt; ++t) expected[static_cast<size_t>(t - t0)] = ref[t - t0].at(name);
      const std::vector<Cx> got = row(doc, std::string("/P/") + name);
      EXPECT_LT(double(dist(got, expected) / largest(expected)), 1e-13)
          << name << " s1 " << p[0][0] << p[0][1] << p[0][2];
      // These must be exactly zero, which the relative bound above would not ensure. For t0 = 0
      // the loop is empty.
      for (int k = Lt - t0; k < Lt; ++k) EXPECT_EQ(got[k], Cx(0)) << name << " entry " << k;
    }
  }
}

TEST_F(StaticPotential, GroupHoldsTheSixteenCorrelatorsInOrder) {
  std::istringstream is(potential(u, S1, S2, {0, 1, 2, 4}, {1, 1, 3, 4}));
  ZAM::XMLReader r(is);
  ASSERT_EQ(r.count("/P/*"), 16);
  for (int k = 0; k < 16; ++k) {
    // The position and the self:: test must both hold, so a count of 1 means that child k + 1 has
    // this very name.
    const std::string p = "/P/*[" + std::to_string(k + 1) + "][self::" + kNames[k] + "]";
    EXPECT_EQ(r.count(p), 1) << kNames[k];
    // The sources sit at time 4, yet each row has all Lt entries: the zeros are written too.
    EXPECT_EQ(r.count(p + "/elem/re"), Lt) << kNames[k];
  }
}

TEST_F(StaticPotential, CorrelatorsAreGaugeInvariant) {
  const std::vector<int> s1 = {1, 3, 0, 2}, s2 = {2, 0, 3, 2};
  const LatticeColorMatrix g = randomGaugeTransformation(17);
  const std::string plain = potential(u, S1, S2, s1, s2);
  // Each propagator is transformed from its own source. The matrix at s1 or s2 then cancels
  // against that of the static line starting there, also in the exchange terms, where both sources
  // occur in one trace.
  const std::string moved = potential(smeartest::transformed(u, g), transformedFrom(S1, g, s1),
                                      transformedFrom(S2, g, s2), s1, s2);
  for (const char* name : kNames) {
    const std::vector<Cx> a = row(plain, std::string("/P/") + name);
    const std::vector<Cx> b = row(moved, std::string("/P/") + name);
    // Shows that the row holds a real signal, so that the relative difference below is meaningful.
    EXPECT_GT(double(largest(a)), 1.0) << name;
    EXPECT_LT(double(dist(a, b) / largest(a)), 1e-13) << name;
  }
}

TEST_F(StaticPotential, SingleMesonsAddUpToTheStaticLightMeson) {
  // P_up + P_down = 1 + gamma_4, twice the projector of the meson.
  const std::vector<int> s1 = {0, 2, 1, 3}, s2 = {3, 3, 1, 3};
  const std::string doc = potential(u, S1, S2, s1, s2);
  for (const auto& m : {std::make_pair("Meson1", s1), std::make_pair("Meson2", s2)}) {
    // Chosen by comparing coordinates, which works only while s1 and s2 differ; equal sources
    // would pick S1 for both mesons.
    const LatticePropagator& S = m.second == s1 ? S1 : S2;
    const std::string meson = written([&](ZAM::XMLWriter& xml) {
      Veltra::Qlbar(u, S, coords(m.second), phases, xml, "M");
    });
    const std::vector<Cx> a = row(doc, std::string("/P/") + m.first);
    const std::vector<Cx> b = row(meson, "/M/HeavyLight");
    EXPECT_LT(double(dist(a, b) / largest(b)), 1e-14) << m.first;
  }
}

TEST_F(StaticPotential, CoincidentSourcesGiveSquaredMesonsInTheDirectChannel) {
  // s1 = s2 and S1 = S2: N = S^+ Q, and tr(P_up N) is the meson X itself.
  const std::vector<int> s = {1, 1, 2, 5};
  // S1 is passed twice on purpose: with no separation either, both factors of the direct term are
  // the same trace.
  const std::string doc = potential(u, S1, S1, s, s);
  const std::vector<Cx> x = row(doc, "/P/Meson1U"), v = row(doc, "/P/Meson1D");
  const std::vector<Cx> b = row(doc, "/P/A1S1Sp1"), bm = row(doc, "/P/A1S1Sm1");
  std::vector<Cx> x2, v2;
  for (size_t k = 0; k < x.size(); ++k) {
    x2.push_back(x[k] * x[k]);
    v2.push_back(v[k] * v[k]);
  }
  EXPECT_LT(double(dist(b, x2) / largest(x2)), 1e-14);
  EXPECT_LT(double(dist(bm, v2) / largest(v2)), 1e-14);
  // Without a translation both mesons come from the same numbers, so equality is asked for without
  // a tolerance.
  EXPECT_EQ(row(doc, "/P/Meson1"), row(doc, "/P/Meson2"));
}

TEST_F(StaticPotential, SpinTransposeSwapsTheSpinIndicesOnly) {
  LatticePropagator T;
  SpinTranspose(S1, T);
  const GatheredProp s(S1), t(T);
  long double d = 0;
  // The step of 37 samples 14 of the 512 sites, 0 to 481. Being odd, it shares no factor with the
  // extents 4 and 8.
  for (int lex = 0; lex < ZAM::Layout::vol(); lex += 37) {
    std::vector<int> x(4);
    coordsOfLex(lex, x.data());
    const SC a = spinTransposeSC(s.at(x)), b = t.at(x);
    for (int i = 0; i < 12; ++i)
      for (int k = 0; k < 12; ++k) d = worse(d, std::abs(a.a[i][k] - b.a[i][k]));
  }
  // Transposing only moves words and does no arithmetic, so the difference must be exactly zero.
  EXPECT_EQ(double(d), 0.0);
}

TEST_F(StaticPotential, PrintsItsProgressOnTheErrorStream) {
  // The returned XML is dropped; only the text on the error stream counts. All processes make the
  // call, while the text is compared on the primary node alone, spaces and line ends included.
  const std::string text = printedOnError([&] { potential(u, S1, S2, {0, 0, 0, 1}, {0, 0, 1, 1}); });
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(text,
              "Done with single meson correlators \n Done shifting q2 Q2\n Done shifting q1 Q2\n"
              " Done with S=1 correlators\n Done with S=0 correlators\n");
  }
}

}  // namespace
