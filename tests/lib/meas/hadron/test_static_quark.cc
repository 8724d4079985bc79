// The static quark, the heavy-light-light baryons, the static-light meson
// and the wall sink, on a 4^3 x 8 lattice, on 1, 2 and 4 processes: the
// static quark on a unit field and against the slice-by-slice recursion
// and the long-double line product of a random field, its gauge
// covariance; the correlators against references worked out from gathered
// site values, their zeros before the source slice, their gauge
// invariance, the first momentum only; the wall sink of constant and
// random fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meas/hadron/barQll_w.h"
#include "meas/hadron/mesQl_w.h"
#include "meas/hadron/wall_qprop_w.h"
#include "static_test_util.h"
#include "util/ft/sftmom.h"
#include "zam_xmlio.h"

using namespace gaugetest;
using namespace statictest;
using quarktest::Gauge;
using ZAM::LatticeColorMatrix;
using ZAM::LatticePropagator;

namespace {

class StaticQuarks : public ::testing::Test, public quarktest::QuarkLattice {
 protected:
  const Gauge u = gaugeFrom(11, randomSU3);
  const int Lt = 8;
};

// ---- the static quark ---------------------------------------------------------------------------

TEST_F(StaticQuarks, UnitFieldGivesOneOnTheSourceLineAndZeroElsewhere) {
  const Gauge one = quarktest::unitGauge();
  // (source, length): the line holds 1 from t0 to length - 1, and the
  // source site always.
  const struct {
    std::vector<int> x0;
    int length;
  } cases[] = {{{1, 2, 3, 0}, 8}, {{1, 2, 3, 5}, 8}, {{0, 0, 0, 7}, 8},
               {{3, 1, 0, 2}, 5}, {{2, 3, 1, 4}, 4}, {{2, 3, 1, 6}, 0}};
  for (const auto& c : cases) {
    const Veltra::StaticQuark q(one, coords(c.x0), c.length);
    const int last = std::max(c.length - 1, c.x0[3]);
    EXPECT_TRUE(quarktest::everyWord(q.Q, [&](const std::vector<int>& x, int k, double w) {
      const bool line = x[0] == c.x0[0] && x[1] == c.x0[1] && x[2] == c.x0[2] &&
                        x[3] >= c.x0[3] && x[3] <= last;
      // words of the 3x3 matrix: diagonal real parts at 0, 8, 16
      const bool diagonal = (k == 0 || k == 8 || k == 16);
      return w == ((line && diagonal) ? 1.0 : 0.0);
    })) << "t0 " << c.x0[3] << " length " << c.length;
  }
}

TEST_F(StaticQuarks, RandomFieldGivesTheSliceRecursionExactly) {
  // The recursion over whole fields: Q(x) = Q(x - 3) U_3(x - 3) on slice
  // t = t0 + 1 .. Lt - 1 in order, then the adjoint.
  ZAM::UnorderedSet slices;
  slices.make(Veltra::TimeSliceFunc(3));
  const LatticeColorMatrix back = ZAM::shift(u[3], ZAM::BACKWARD, 3);
  for (const std::vector<int>& x0 : {std::vector<int>{1, 2, 3, 0}, std::vector<int>{3, 0, 2, 5},
                                     std::vector<int>{0, 1, 1, 7}}) {
    LatticeColorMatrix R = ZAM::zero;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
      if (coordsOf(i) == x0) put(R, i, unitM());
    for (int t = x0[3] + 1; t < Lt; ++t) R[slices[t]] = ZAM::shift(R, ZAM::BACKWARD, 3) * back;
    R = adj(R);
    const Veltra::StaticQuark q(u, coords(x0), Lt);
    EXPECT_TRUE(smeartest::equalField(q.Q, R)) << "t0 " << x0[3];

    // and the product of the gathered links in long double
    const GatheredColour u3(u[3]);
    const GatheredColour Q(q.Q);
    for (int t = x0[3]; t < Lt; ++t)
      EXPECT_LT(double(gaugetest::dist(Q.at(at(x0, t)), staticLine(u3, x0, t))), 1e-14);
  }
}

TEST_F(StaticQuarks, PropagatorIsGaugeCovariant) {
  const LatticeColorMatrix g = randomGaugeTransformation(5);
  const std::vector<int> x0 = {2, 1, 3, 1};
  const Veltra::StaticQuark q(u, coords(x0), Lt);
  const Veltra::StaticQuark qg(smeartest::transformed(u, g), coords(x0), Lt);
  // Q(x) -> g(x) Q(x) g(x0)^+
  const GatheredColour G(g), Q(q.Q), Qg(qg.Q);
  for (int t = x0[3]; t < Lt; ++t) {
    const M3 expected = G.at(at(x0, t)) * Q.at(at(x0, t)) * dag(G.at(x0));
    EXPECT_LT(double(gaugetest::dist(Qg.at(at(x0, t)), expected)), 1e-13) << "t " << t;
  }
}

TEST_F(StaticQuarks, HeavyQuarkPropOverwritesEverySite) {
  LatticeColorMatrix Q = fieldFrom(3, [](std::mt19937_64& g) { return randomMatrix(g); });
  const std::vector<int> x0 = {1, 1, 2, 3};
  Veltra::HeavyQuarkProp(Q, u, coords(x0), Lt);
  EXPECT_TRUE(smeartest::sameField(Q, Veltra::StaticQuark(u, coords(x0), Lt).Q));
}

// ---- correlators ------------------------------------------------------------------------------

// S1 G and G S2 diquark baryon from the definition: sum over spins a, b
// and colours of eps(c, i, j) eps(c', i', j') Q[c][c'] (S1 G)_ab[i][i']
// (G S2)_ab[j][j'].
Cx baryonAt(const M3& Q, const SC& S1, const SC& S2, int n) {
  const SC A = S1 * spinOnly(gammaN(n)), B = spinOnly(gammaN(n)) * S2;
  Cx s = 0;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      const M3 x = block(A, a, b), y = block(B, a, b);
      for (int c = 0; c < 3; ++c)
        for (int cp = 0; cp < 3; ++cp)
          for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
              for (int ip = 0; ip < 3; ++ip)
                for (int jp = 0; jp < 3; ++jp) {
                  const int e = eps(c, i, j) * eps(cp, ip, jp);
                  if (e != 0) s += Cx(e) * Q(c, cp) * x(i, ip) * y(j, jp);
                }
    }
  return s;
}
Cx mesonAt(const M3& Q, const SC& S) {
  const S4 P = Cx(0.5L) * (unitS4() + gammaN(8));
  return traceSC(colourOnly(Q) * spinOnly(P) * adjSC(S));
}

// The reference row of a correlator that lives on the static quark's line:
// entry k is f(x0 with time t0 + k) times the phase of momentum mom at
// the line, for t0 + k < Lt, and 0 before t0.
std::vector<Cx> lineRow(const std::vector<int>& x0, int Lt, const std::vector<int>& mom,
                        const std::function<Cx(const std::vector<int>&)>& f) {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  long double arg = 0;
  for (int j = 0; j < 3; ++j) arg += 2 * M_PIl * mom[j] * x0[j] / L[j];
  const Cx phase(std::cos(arg), std::sin(arg));
  std::vector<Cx> out(static_cast<size_t>(Lt), Cx(0));
  for (int t = x0[3]; t < Lt; ++t) out[static_cast<size_t>(t - x0[3])] = phase * f(at(x0, t));
  return out;
}

// Entries k = Lt - t0 .. Lt - 1 (the slices before t0) are exactly zero.
bool zeroBeforeSource(const std::vector<Cx>& row, int t0) {
  for (size_t k = row.size() - t0; k < row.size(); ++k)
    if (row[k] != Cx(0)) return false;
  return true;
}

const char* const kBaryons[] = {"LambdaQ", "SigmaQx", "SigmaQy", "SigmaQz"};
const int kBaryonGamma[] = {5, 11, 8, 14};

TEST_F(StaticQuarks, CorrelatorsMatchTheirDefinitionsOnTheStaticLine) {
  const LatticePropagator S1 = randomField<LatticePropagator>(21);
  const LatticePropagator S2 = randomField<LatticePropagator>(22);
  const GatheredProp s1(S1), s2(S2);
  const GatheredColour u3(u[3]);
  // (source, momentum set): the zero momentum alone, and a set whose
  // first momentum is not zero.
  const Veltra::SftMom zero_only(0, false, 3), several(2, false, 3);
  for (const std::vector<int>& x0 : {std::vector<int>{1, 2, 3, 0}, std::vector<int>{3, 0, 1, 5}})
    for (const Veltra::SftMom* phases : {&zero_only, &several}) {
      std::vector<int> mom(3);
      for (int j = 0; j < 3; ++j) mom[j] = phases->momentum(0)[j];
      const Veltra::StaticQuark q(u, coords(x0), Lt);
      const std::string qll =
          written([&](ZAM::XMLWriter& xml) { Veltra::Qll(q, S1, S2, *phases, xml, "B"); });
      const std::string qlbar =
          written([&](ZAM::XMLWriter& xml) { Veltra::Qlbar(q, S1, *phases, xml, "M"); });
      for (int b = 0; b < 4; ++b) {
        const std::vector<Cx> got = row(qll, std::string("/B/") + kBaryons[b]);
        const std::vector<Cx> ref = lineRow(x0, Lt, mom, [&](const std::vector<int>& x) {
          return baryonAt(staticLine(u3, x0, x[3]), s1.at(x), s2.at(x), kBaryonGamma[b]);
        });
        EXPECT_LT(double(dist(got, ref) / largest(ref)), 1e-13) << kBaryons[b];
        EXPECT_TRUE(zeroBeforeSource(got, x0[3])) << kBaryons[b];
      }
      const std::vector<Cx> got = row(qlbar, "/M/HeavyLight");
      const std::vector<Cx> ref = lineRow(x0, Lt, mom, [&](const std::vector<int>& x) {
        return mesonAt(staticLine(u3, x0, x[3]), s1.at(x));
      });
      EXPECT_LT(double(dist(got, ref) / largest(ref)), 1e-13);
      EXPECT_TRUE(zeroBeforeSource(got, x0[3]));
    }
}

TEST_F(StaticQuarks, CorrelatorsAreGaugeInvariant) {
  const std::vector<int> x0 = {2, 3, 1, 2};
  const LatticeColorMatrix g = randomGaugeTransformation(9);
  const LatticePropagator S1 = randomField<LatticePropagator>(31);
  const LatticePropagator S2 = randomField<LatticePropagator>(32);
  const Gauge ug = smeartest::transformed(u, g);
  const LatticePropagator S1g = transformedFrom(S1, g, x0), S2g = transformedFrom(S2, g, x0);
  const Veltra::SftMom phases(0, false, 3);
  auto both = [&](const Gauge& v, const LatticePropagator& a, const LatticePropagator& b) {
    return written([&](ZAM::XMLWriter& xml) {
      ZAM::push(xml, "C");
      Veltra::Qll(v, a, b, coords(x0), phases, xml, "B");
      Veltra::Qlbar(v, a, coords(x0), phases, xml, "M");
      ZAM::pop(xml);
    });
  };
  const std::string plain = both(u, S1, S2), transformed = both(ug, S1g, S2g);
  std::vector<std::string> paths = {"/C/M/HeavyLight"};
  for (const char* b : kBaryons) paths.push_back(std::string("/C/B/") + b);
  for (const std::string& p : paths) {
    const std::vector<Cx> a = row(plain, p), b = row(transformed, p);
    ASSERT_EQ(a.size(), 8u) << p;
    EXPECT_GT(double(largest(a)), 1.0) << p;
    EXPECT_LT(double(dist(a, b) / largest(a)), 1e-13) << p;
  }
}

TEST_F(StaticQuarks, OnePropagatorFormIsTheTwoPropagatorFormWithItTwice) {
  const LatticePropagator S = randomField<LatticePropagator>(41);
  const ZAM::multi1d<int> x0 = coords({0, 3, 2, 6});
  const Veltra::SftMom phases(1, true, 3);
  const std::string one =
      written([&](ZAM::XMLWriter& xml) { Veltra::Qll(u, S, x0, phases, xml, "B"); });
  const std::string two =
      written([&](ZAM::XMLWriter& xml) { Veltra::Qll(u, S, S, x0, phases, xml, "B"); });
  EXPECT_EQ(one, two);
  std::istringstream is(one);
  ZAM::XMLReader r(is);
  EXPECT_EQ(r.count("/B/*"), 4);
  for (int b = 0; b < 4; ++b)
    EXPECT_EQ(r.count("/B/*[" + std::to_string(b + 1) + "][self::" + kBaryons[b] + "]/elem"), Lt);
}

TEST_F(StaticQuarks, UnitFieldMesonIsTheProjectedTraceAtTheLine) {
  // With unit links entry k is Tr[P S(xs, t0 + k)^+].
  const LatticePropagator S = randomField<LatticePropagator>(51);
  const GatheredProp s(S);
  const std::vector<int> x0 = {3, 3, 0, 4};
  const Veltra::SftMom phases(0, false, 3);
  const std::string xml = written([&](ZAM::XMLWriter& w) {
    Veltra::Qlbar(quarktest::unitGauge(), S, coords(x0), phases, w, "M");
  });
  const S4 P = Cx(0.5L) * (unitS4() + gammaN(8));
  const std::vector<Cx> got = row(xml, "/M/HeavyLight");
  const std::vector<Cx> ref = lineRow(
      x0, Lt, {0, 0, 0}, [&](const std::vector<int>& x) { return traceSC(spinOnly(P) * adjSC(s.at(x))); });
  EXPECT_LT(double(dist(got, ref) / largest(ref)), 1e-14);
}

// ---- the wall sink ----------------------------------------------------------------------------

TEST_F(StaticQuarks, WallSinkHoldsEachSliceSumAtItsOrigin) {
  for (int j_decay : {3, 0}) {
    const Veltra::SftMom phases(0, false, j_decay);
    // A random field with slice 2 cleared, and a constant field.
    LatticePropagator S = randomField<LatticePropagator>(61 + j_decay);
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
      if (coordsOf(i)[j_decay] == 2) S.elem(i) = ZAM::zero;
    // One random site value on every site.
    LatticePropagator Cs;
    {
      std::mt19937_64 gen(70);
      std::normal_distribution<double> n(0.0, 1.0);
      std::vector<double> w(288);
      for (double& x : w) x = n(gen);
      for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
        std::copy(w.begin(), w.end(), wordsAt(Cs, i));
    }
    const GatheredProp s(S), cs(Cs);
    LatticePropagator W, Wc;
    Veltra::wall_qprop(W, S, phases);
    Veltra::wall_qprop(Wc, Cs, phases);
    const GatheredProp w(W), wc(Wc);
    const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
    const int slice_sites = ZAM::Layout::vol() / L[j_decay];
    for (int lex = 0; lex < ZAM::Layout::vol(); ++lex) {
      std::vector<int> x(4);
      coordsOfLex(lex, x.data());
      bool origin = true;
      for (int mu = 0; mu < 4; ++mu)
        if (mu != j_decay && x[mu] != 0) origin = false;
      SC expected = zeroSC(), constant = zeroSC();
      if (origin) {
        for (int other = 0; other < ZAM::Layout::vol(); ++other) {
          std::vector<int> y(4);
          coordsOfLex(other, y.data());
          if (y[j_decay] == x[j_decay]) expected = expected + s.at(y);
        }
        const SC c0 = cs.at(x);
        for (int i = 0; i < 12; ++i)
          for (int k = 0; k < 12; ++k) constant.a[i][k] = Cx(slice_sites) * c0.a[i][k];
      }
      long double d = 0, dc = 0;
      const SC got = w.at(x), gotc = wc.at(x);
      for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 12; ++k) {
          d = worse(d, std::abs(got.a[i][k] - expected.a[i][k]));
          dc = worse(dc, std::abs(gotc.a[i][k] - constant.a[i][k]));
          // off the origins, and on the cleared slice, exactly zero
          if (!origin || x[j_decay] == 2) {
            EXPECT_EQ(got.a[i][k], Cx(0));
          }
          if (!origin) {
            EXPECT_EQ(gotc.a[i][k], Cx(0));
          }
        }
      // sums of 64 or 128 words of order 1
      EXPECT_LT(double(d), 1e-11) << "j_decay " << j_decay << " site " << lex;
      EXPECT_LT(double(dc), 1e-11) << "j_decay " << j_decay << " site " << lex;
    }
  }
}

}  // namespace
