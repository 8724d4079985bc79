// Fuzzed Wilson loops on a 4^3 x 8 lattice, on 1 and 4 processes: the
// tables against loops multiplied out link by link, the smearing of the
// spatial links, the unit field and its gauge copies, and the time extent.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gauge_test_util.h"
#include "meas/glue/fuzwilp.h"
#include "meas/smear/ape_smear.h"
#include "util/gauge/mesplq.h"
#include "wilson_loop_test_util.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_test_util.h"
#include "zam_xmlio.h"

using namespace Veltra;
using wilsonloop::Path;
using wilsonloop::Reference;
using wilsonloop::Step;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
typedef multi1d<LatticeColorMatrix> GaugeField;

namespace {

void ensureLayout() { zam_test::ensureLayout({4, 4, 4, 8}); }

struct Smearing {
  int n_smear = 0;
  double sm_fact = 2.5, accu = 1e-12;
  int max = 50;
};

struct Written {
  std::string text;  // printed on the primary node
  ZAM::XMLBufferWriter xml;
  std::vector<multi1d<double>> wloopr, wlooprs;  // in document order
};

void run(Written& w, const GaugeField& u, int tmax, const Smearing& sm = Smearing()) {
  std::ostringstream out;
  ZARIR::cout.init(&out);
  ZAM::push(w.xml, "APE_Smeared_Wilsonloop");
  fuzwilp(u, 3, tmax, sm.n_smear, ZAM::Real(sm.sm_fact), ZAM::Real(sm.accu), sm.max, w.xml);
  ZAM::pop(w.xml);
  ZARIR::cout.init(&std::cout);
  w.text = out.str();
  ZAM::XMLReader r(w.xml);
  for (const char* g : {"fuz_wlp1/wloopr", "fuz_wlp2/wlooprs"}) {
    const std::string base = std::string("/APE_Smeared_Wilsonloop/") + g;
    auto& rows = (g[7] == '1') ? w.wloopr : w.wlooprs;
    for (int k = 1; k <= r.count(base); ++k) {
      multi1d<double> v;
      ZAM::read(r, base + "[" + std::to_string(k) + "]", v);
      rows.push_back(v);
    }
  }
}

GaugeField smoothField(unsigned seed, double width = 0.15) {
  ensureLayout();
  return gaugetest::gaugeFrom(seed, [width](std::mt19937_64& g) {
    gaugetest::M3 a = gaugetest::randomMatrix(g, width);
    a = a - dag(a);
    const gaugetest::Cx t = tr(a) / gaugetest::Cx(3);
    for (int i = 0; i < 3; ++i) a(i, i) -= t;
    return gaugetest::refExp(a);
  });
}

GaugeField unitField() {
  ensureLayout();
  GaugeField u(4);
  for (int mu = 0; mu < 4; ++mu) u[mu] = 1.0;
  return u;
}

void expectSameRows(const std::vector<multi1d<double>>& a, const std::vector<multi1d<double>>& b,
                    double tol) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) {
    ASSERT_EQ(a[k].size(), b[k].size());
    for (int t = 0; t < a[k].size(); ++t) EXPECT_NEAR(a[k][t], b[k][t], tol) << k << " " << t;
  }
}

double printedNumber(const std::string& text, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(label + "([-0-9.e+]+)\n"))) return NAN;
  return std::stod(m[1]);
}

}  // namespace

// Without smearing the tables are the mean planar and L-shaped loops of
// the field, each side the mean of its two paths.
TEST(FuzWilp, TablesAreTheMeanLoopsOfTheField) {
  const GaugeField u = smoothField(31);
  Written w;
  run(w, u, 10);
  const Reference ref(u);
  const int space[3] = {0, 1, 2}, lt = 4, lr = 2;
  ASSERT_EQ(w.wloopr.size(), 2u);
  ASSERT_EQ(w.wlooprs.size(), 3u);
  size_t row = 0;
  for (int r = 0; r < lr; ++r) {
    for (int t = 0; t < lt; ++t) {
      long double want = 0;
      for (int mu : space) want += ref.loop({Path(r + 1, Step{mu, +1})}, 1, 3, t + 1) / 3;
      ASSERT_EQ(w.wloopr[r].size(), lt);
      EXPECT_NEAR(w.wloopr[r][t], double(want), 1e-13) << "r " << r << " t " << t;
    }
    for (int s = 0; s <= r; ++s, ++row) {
      for (int t = 0; t < lt; ++t) {
        long double want = 0;
        for (int mu : space)
          for (int k : space) {
            if (k == mu) continue;
            for (int sign : {+1, -1}) {
              Path a(r + 1, Step{mu, +1}), b(s + 1, Step{k, sign});
              Path ab = a, ba = b;
              ab.insert(ab.end(), b.begin(), b.end());
              ba.insert(ba.end(), a.begin(), a.end());
              want += ref.loop({ab, ba}, 1, 3, t + 1) / 12;
            }
          }
        ASSERT_EQ(w.wlooprs[row].size(), lt);
        EXPECT_NEAR(w.wlooprs[row][t], double(want), 1e-13)
            << "r " << r << " s " << s << " t " << t;
      }
    }
  }
  // The link printed is that of the field itself.
  double wp, sp, tp, link;
  MesPlq(u, wp, sp, tp, link);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_NEAR(printedNumber(w.text, "Average link after smearing: "), link, 1e-14);
    EXPECT_EQ(w.text.substr(w.text.find("t= 0")),
              "t= 0\nt= 1\nt= 2\nt= 3\nfuz_wlp1 and fuz_wlp2 written to .xml file \n");
  }
}

// Each smearing step replaces every spatial link by its APE smearing from
// the previous step's field, with staples in spatial directions only; the
// time links stay: the tables equal those of that field unsmeared.
TEST(FuzWilp, SmearingActsOnTheSpatialLinksOnly) {
  const GaugeField u = smoothField(33, 0.4);
  Smearing sm;
  sm.n_smear = 2;
  sm.sm_fact = 1.7;
  GaugeField v = u;
  for (int n = 0; n < sm.n_smear; ++n) {
    GaugeField next = v;
    for (int mu = 0; mu < 3; ++mu)
      APE_Smear(v, next[mu], mu, 0, ZAM::Real(sm.sm_fact), ZAM::Real(sm.accu), sm.max, 3);
    v = next;
  }
  Written smeared, direct;
  run(smeared, u, 4, sm);
  run(direct, v, 4);
  expectSameRows(smeared.wloopr, direct.wloopr, 0.0);
  expectSameRows(smeared.wlooprs, direct.wlooprs, 0.0);
  // Smearing brings the loops closer to 1.
  Written plain;
  run(plain, u, 4);
  EXPECT_GT(smeared.wloopr[1][0], plain.wloopr[1][0]);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_NE(printedNumber(smeared.text, "Average link after smearing: "),
              printedNumber(plain.text, "Average link after smearing: "));
  }
}

// The unit field, as it is and seen through a random gauge
// transformation: every value 1, the smeared average link 1.
TEST(FuzWilp, UnitFieldAndItsGaugeCopyGiveOne) {
  const GaugeField one = unitField();
  const GaugeField copy =
      gaugetest::gaugeTransformed(one, gaugetest::randomGaugeTransformation(35));
  for (const GaugeField* u : {&one, &copy}) {
    for (int n_smear : {0, 2}) {
      Smearing sm;
      sm.n_smear = n_smear;
      Written w;
      run(w, *u, 8, sm);
      ASSERT_EQ(w.wloopr.size(), 2u);
      ASSERT_EQ(w.wlooprs.size(), 3u);
      for (const auto* rows : {&w.wloopr, &w.wlooprs})
        for (const multi1d<double>& row : *rows) {
          ASSERT_EQ(row.size(), 4);
          for (int t = 0; t < row.size(); ++t) EXPECT_NEAR(row[t], 1.0, 1e-13);
        }
      if (ZAM::Layout::primaryNode() && u == &one) {
        EXPECT_NEAR(printedNumber(w.text, "Average link after smearing: "), 1.0, 1e-14);
      }
    }
  }
}

// A random gauge transformation of a rough field changes no table, with
// and without smearing. The subgroup sweeps of the SU(3) projection are
// not gauge covariant step by step, only their limit is: with smearing the
// tables agree to the projection's convergence (about 1e-9 here).
TEST(FuzWilp, GaugeTransformationChangesNothing) {
  const GaugeField u = smoothField(37, 0.6);
  const GaugeField v = gaugetest::gaugeTransformed(u, gaugetest::randomGaugeTransformation(38));
  for (int n_smear : {0, 1}) {
    Smearing sm;
    sm.n_smear = n_smear;
    sm.accu = 1e-15;
    sm.max = 200;
    Written a, b;
    run(a, u, 4, sm);
    run(b, v, 4, sm);
    expectSameRows(a.wloopr, b.wloopr, n_smear ? 1e-7 : 1e-14);
    expectSameRows(a.wlooprs, b.wlooprs, n_smear ? 1e-7 : 1e-14);
  }
}

// tmax below L_t / 2 limits the time extents and says so; tmax 0 computes
// no loop and writes every array empty.
TEST(FuzWilp, TmaxLimitsTheTimeExtent) {
  const GaugeField u = smoothField(39);
  Written full, three, none;
  run(full, u, 4);
  run(three, u, 3);
  run(none, u, 0);
  ASSERT_EQ(three.wloopr.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    ASSERT_EQ(three.wloopr[k].size(), 3);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(three.wloopr[k][t], full.wloopr[k][t]);
  }
  for (const multi1d<double>& row : three.wlooprs) EXPECT_EQ(row.size(), 3);
  ZAM::XMLReader r(none.xml);
  EXPECT_EQ(r.count("/APE_Smeared_Wilsonloop/fuz_wlp1/wloopr"), 2);
  EXPECT_EQ(r.count("/APE_Smeared_Wilsonloop/fuz_wlp2/wlooprs"), 3);
  EXPECT_EQ(r.count("/APE_Smeared_Wilsonloop/fuz_wlp2/s"), 3);
  EXPECT_EQ(r.count("/APE_Smeared_Wilsonloop/fuz_wlp2/r"), 2);
  for (const auto* rows : {&none.wloopr, &none.wlooprs})
    for (const multi1d<double>& row : *rows) EXPECT_EQ(row.size(), 0);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(full.text.find(" using lengtht"), std::string::npos);
    EXPECT_EQ(three.text.substr(0, three.text.find('\n') + 1), " using lengtht = 3\n");
    EXPECT_EQ(none.text.substr(0, none.text.find('\n') + 1), " using lengtht = 0\n");
    EXPECT_EQ(none.text.find("t= "), std::string::npos);
  }
}
