// Wilson loops and the axial gauge on a 4^3 x 8 lattice, on 1 and 4
// processes. The tables are checked against loops multiplied out link by
// link in long double on the gathered field (no axial gauge, no shifts),
// for several choices of the time and excluded directions, and for gauge
// invariance and the unit field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gauge_test_util.h"
#include "meas/gfix/axgauge.h"
#include "meas/glue/wilslp.h"
#include "util/gauge/unit_gauge.h"
#include "wilson_loop_test_util.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_test_util.h"
#include "zam_xmlio.h"

using namespace Veltra;
using gaugetest::Cx;
using gaugetest::M3;
using wilsonloop::Path;
using wilsonloop::Reference;
using wilsonloop::Step;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
typedef multi1d<LatticeColorMatrix> GaugeField;

namespace {

void ensureLayout() { zam_test::ensureLayout({4, 4, 4, 8}); }

// All six orders of three steps.
std::vector<Path> allOrders(const Path& p) {
  std::vector<Path> out;
  std::vector<int> i = {0, 1, 2};
  do out.push_back({p[i[0]], p[i[1]], p[i[2]]});
  while (std::next_permutation(i.begin(), i.end()));
  return out;
}

// The tables as the routine should give them, from the gathered field.
struct Tables {
  std::vector<std::vector<long double>> t1, t2, t3;  // [elem][value]
  int nspace;
  std::vector<int> group;
};

// The spatial group found the plain way: among the directions that are
// neither j_decay nor t_dir, the largest set of equal extent, ties to the
// set whose first direction comes first.
std::vector<int> groupOf(int j_decay, int t_dir) {
  const multi1d<int>& L = ZAM::Layout::lattSize();
  std::vector<int> best;
  for (int mu = 0; mu < 4; ++mu) {
    if (mu == j_decay || mu == t_dir) continue;
    std::vector<int> set;
    for (int nu = mu; nu < 4; ++nu)
      if (nu != j_decay && nu != t_dir && L[nu] == L[mu]) set.push_back(nu);
    if (set.size() > best.size()) best = set;
  }
  return best;
}

Tables reference(const GaugeField& u, int j_decay, int t_dir, int kind) {
  const Reference ref(u);
  const multi1d<int>& L = ZAM::Layout::lattSize();
  Tables t;
  t.group = groupOf(j_decay, t_dir);
  const std::vector<int>& sd = t.group;
  const int n = static_cast<int>(sd.size());
  t.nspace = n;
  const int lr = L[sd[0]] / 2, lt = L[j_decay] / 2;
  auto mean = [](const std::vector<long double>& v) {
    long double s = 0;
    for (long double x : v) s += x;
    return s / v.size();
  };
  if (kind & 1) {
    // elem k: extent k+1 along the higher direction (the time side),
    // the values over the extent along the lower one.
    for (int k = 0; k < lr; ++k) {
      std::vector<long double> row;
      for (int m = 0; m < lr; ++m) {
        std::vector<long double> v;
        for (int i = 1; i < n; ++i)
          for (int j = 0; j < i; ++j) v.push_back(ref.loop({{{sd[j], +1}}}, m + 1, sd[i], k + 1));
        row.push_back(mean(v));
      }
      t.t1.push_back(row);
    }
  }
  if (kind & 2) {
    for (int r = 0; r < lr; ++r) {
      std::vector<long double> row;
      for (int T = 1; T <= lt; ++T) {
        std::vector<long double> v;
        for (int i = 0; i < n; ++i) v.push_back(ref.loop({{{sd[i], +1}}}, r + 1, j_decay, T));
        row.push_back(mean(v));
      }
      t.t2.push_back(row);
    }
  }
  if (kind & 4) {
    // Each column: the block types that fill it.
    const int half = lr / 2;
    std::vector<std::vector<Path>> diag, knight, cube;
    for (int i = 1; i < n; ++i)
      for (int j = 0; j < i; ++j) {
        const int mu = sd[i], nu = sd[j];
        const Step pn{nu, 1}, mn{nu, -1}, pm{mu, 1}, mm{mu, -1};
        diag.push_back({{pn, pm}, {pm, pn}});
        diag.push_back({{mm, pn}, {pn, mm}});
        knight.push_back({{pn, pn, pm}, {pm, pn, pn}});
        knight.push_back({{mm, pn, pn}, {pn, pn, mm}});
        knight.push_back({{pm, pm, pn}, {pn, pm, pm}});
        knight.push_back({{mn, pm, pm}, {pm, pm, mn}});
      }
    for (int k = 2; k < n; ++k)
      for (int i = 1; i < k; ++i)
        for (int j = 0; j < i; ++j)
          for (int smu : {1, -1})
            for (int srho : {1, -1})
              cube.push_back(allOrders({{sd[j], 1}, {sd[i], smu}, {sd[k], srho}}));
    auto column = [&](const std::vector<std::vector<Path>>& types, int r) {
      std::vector<long double> row;
      for (int T = 1; T <= lt; ++T) {
        std::vector<long double> v;
        for (const auto& b : types) v.push_back(ref.loop(b, r + 1, j_decay, T));
        row.push_back(mean(v));
      }
      return row;
    };
    for (int r = 0; r < lr; ++r) t.t3.push_back(column(diag, r));
    for (int r = 0; r < half; ++r) t.t3.push_back(column(knight, r));
    if (n >= 3)
      for (int r = 0; r < lr; ++r) t.t3.push_back(column(cube, r));
  }
  return t;
}

// ---- What the routine writes -----------------------------------------------------------

struct Written {
  std::string text;  // printed on the primary node
  ZAM::XMLBufferWriter xml;
};

void run(Written& w, const GaugeField& u, int j_decay, int t_dir, int kind) {
  std::ostringstream out;
  ZARIR::cout.init(&out);
  ZAM::push(w.xml, "WilsonLoop");
  wilslp(u, j_decay, t_dir, kind, w.xml);
  ZAM::pop(w.xml);
  ZARIR::cout.init(&std::cout);
  w.text = out.str();
}

// The values of every elem of a table group.
std::vector<multi1d<double>> table(const ZAM::XMLBufferWriter& xml, const std::string& group,
                                   const std::string& list) {
  ZAM::XMLReader r(xml);
  const std::string base = "/WilsonLoop/" + group + "/" + list + "/elem";
  const int n = r.count(base);
  std::vector<multi1d<double>> rows;
  for (int k = 1; k <= n; ++k) {
    int index = -1;
    ZAM::read(r, base + "[" + std::to_string(k) + "]/r", index);
    EXPECT_EQ(index, k - 1);
    multi1d<double> v;
    ZAM::read(r, base + "[" + std::to_string(k) + "]/loop", v);
    rows.push_back(v);
  }
  return rows;
}

int intAt(const ZAM::XMLBufferWriter& xml, const std::string& path) {
  ZAM::XMLReader r(xml);
  int v = -1;
  ZAM::read(r, path, v);
  return v;
}

void expectSameTable(const std::vector<multi1d<double>>& got,
                     const std::vector<std::vector<long double>>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) {
    ASSERT_EQ(static_cast<size_t>(got[k].size()), want[k].size()) << "elem " << k;
    for (size_t m = 0; m < want[k].size(); ++m)
      EXPECT_NEAR(got[k][m], double(want[k][m]), tol) << "elem " << k << " value " << m;
  }
}

GaugeField hotField(unsigned seed) {
  ensureLayout();
  return gaugetest::gaugeFrom(seed, gaugetest::randomSU3);
}

// A field near the unit field, so that the loops are far from zero.
GaugeField smoothField(unsigned seed) {
  ensureLayout();
  return gaugetest::gaugeFrom(seed, [](std::mt19937_64& g) {
    gaugetest::M3 a = gaugetest::randomMatrix(g, 0.15);
    a = a - dag(a);  // antihermitian
    const Cx t = tr(a) / Cx(3);
    for (int i = 0; i < 3; ++i) a(i, i) -= t;
    return gaugetest::refExp(a);
  });
}

}  // namespace

// ---- The tables against loops multiplied out ---------------------------------------

// j_decay, t_dir, kind, and the line the spatial group prints.
struct GroupCase {
  int j_decay, t_dir, kind;
  const char* line;
};

TEST(Wilslp, TablesAreTheMeanLoopsOfTheField) {
  const GaugeField u = smoothField(3);
  const GroupCase cases[] = {
      {3, 3, 7, "nspace = 3  space_dir = 0 1 2 1\n"},
      // Direction 0 as the time or the excluded direction: the group is
      // taken from the spatial directions only.
      {0, 3, 7, "nspace = 2  space_dir = 1 2 1 1\n"},
      {3, 0, 7, "nspace = 2  space_dir = 1 2 1 1\n"},
      {2, 2, 7, "nspace = 2  space_dir = 0 1 1 1\n"},
      {1, 2, 2, "nspace = 1  space_dir = 0 1 1 1\n"},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE("j_decay " + std::to_string(c.j_decay) + " t_dir " + std::to_string(c.t_dir));
    Written w;
    run(w, u, c.j_decay, c.t_dir, c.kind);
    const Tables want = reference(u, c.j_decay, c.t_dir, c.kind);
    if (ZAM::Layout::primaryNode()) {
      EXPECT_EQ(w.text.substr(0, w.text.find('\n') + 1), c.line);
    }
    if (c.kind & 1) expectSameTable(table(w.xml, "wils_loop1", "wloop1"), want.t1, 1e-13);
    if (c.kind & 2) expectSameTable(table(w.xml, "wils_loop2", "wloop2"), want.t2, 1e-13);
    if (c.kind & 4) expectSameTable(table(w.xml, "wils_loop3", "wloop3"), want.t3, 1e-13);
  }
}

// The layout of the three groups on 4^3 x 8 with j_decay = t_dir = 3 and
// kind 7, and the lines printed; the unit field gives 1 everywhere.
TEST(Wilslp, UnitFieldGivesOneInEveryTable) {
  ensureLayout();
  GaugeField u(4);
  unitGauge(u);
  Written w;
  run(w, u, 3, 3, 7);
  struct {
    const char *group, *list;
    size_t elems, values;
  } shapes[] = {{"wils_loop1", "wloop1", 2, 2},
                {"wils_loop2", "wloop2", 2, 4},
                {"wils_loop3", "wloop3", 5, 4}};
  for (const auto& s : shapes) {
    const std::vector<multi1d<double>> rows = table(w.xml, s.group, s.list);
    ASSERT_EQ(rows.size(), s.elems) << s.group;
    for (const multi1d<double>& row : rows) {
      ASSERT_EQ(static_cast<size_t>(row.size()), s.values) << s.group;
      for (int m = 0; m < row.size(); ++m) EXPECT_NEAR(row[m], 1.0, 1e-14) << s.group;
    }
  }
  EXPECT_EQ(intAt(w.xml, "/WilsonLoop/wils_loop1/lengthr"), 2);
  EXPECT_EQ(intAt(w.xml, "/WilsonLoop/wils_loop2/lengthr"), 2);
  EXPECT_EQ(intAt(w.xml, "/WilsonLoop/wils_loop2/lengtht"), 4);
  EXPECT_EQ(intAt(w.xml, "/WilsonLoop/wils_loop3/lengthr"), 2);
  EXPECT_EQ(intAt(w.xml, "/WilsonLoop/wils_loop3/lengtht"), 4);
  EXPECT_EQ(intAt(w.xml, "/WilsonLoop/wils_loop3/length"), 5);
  ZAM::XMLReader r(w.xml);
  EXPECT_EQ(r.count("/WilsonLoop/*"), 3);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(w.text,
              "nspace = 3  space_dir = 0 1 2 1\n"
              "wils_loop1 data written to .xml file \n"
              "computing time-like Wilson loops\n"
              "wils_loop2 data written to .xml file \n"
              "wils_loop3: lengtht=4  length=5  nspace=3   j_decay=3  t_dir=3\n"
              "wils_loop3 data written to .xml file \n"
              "All wils_loop data written to .xml file \n");
  }
}

// Kind 0 computes nothing; unknown bits are ignored.
TEST(Wilslp, KindSelectsTheGroups) {
  const GaugeField u = hotField(5);
  for (int kind : {0, 8, 2 | 16, 1 | 4}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    Written w;
    run(w, u, 3, 3, kind);
    ZAM::XMLReader r(w.xml);
    EXPECT_EQ(r.count("/WilsonLoop/wils_loop1"), (kind & 1) ? 1 : 0);
    EXPECT_EQ(r.count("/WilsonLoop/wils_loop2"), (kind & 2) ? 1 : 0);
    EXPECT_EQ(r.count("/WilsonLoop/wils_loop3"), (kind & 4) ? 1 : 0);
    if (kind == 0 && ZAM::Layout::primaryNode()) {
      EXPECT_EQ(w.text,
                "nspace = 3  space_dir = 0 1 2 1\nAll wils_loop data written to .xml file \n");
    }
  }
}

// A random gauge transformation of the field changes no table.
TEST(Wilslp, GaugeTransformationChangesNothing) {
  const GaugeField u = hotField(11);
  const GaugeField v = gaugetest::gaugeTransformed(u, gaugetest::randomGaugeTransformation(12));
  Written a, b;
  run(a, u, 3, 3, 7);
  run(b, v, 3, 3, 7);
  for (const char* g : {"wils_loop1/wloop1", "wils_loop2/wloop2", "wils_loop3/wloop3"}) {
    const std::string group(g);
    const std::string head = group.substr(0, group.find('/')),
                      list = group.substr(group.find('/') + 1);
    const std::vector<multi1d<double>> x = table(a.xml, head, list), y = table(b.xml, head, list);
    ASSERT_EQ(x.size(), y.size());
    for (size_t k = 0; k < x.size(); ++k)
      for (int m = 0; m < x[k].size(); ++m) EXPECT_NEAR(x[k][m], y[k][m], 1e-14) << g;
  }
}

// ---- The axial gauge ---------------------------------------------------------------------

// Along tau every link holds the whole line; the other links are those of
// a gauge transformation that is 1 on slice 0; so a loop that never
// crosses the last slice needs no time links, and plaquettes in planes
// without tau are unchanged.
TEST(AxGauge, LinksAlongTheAxisHoldTheirWholeLine) {
  const GaugeField u = hotField(21);
  const multi1d<int>& L = ZAM::Layout::lattSize();
  for (int tau : {3, 0}) {
    SCOPED_TRACE("tau " + std::to_string(tau));
    GaugeField a = u;
    axGauge(a, tau);
    const Reference ref(u);
    const std::vector<M3> line = gaugetest::gatherAll(a[tau]);
    double worst = 0.0;
    for (int lex = 0; lex < ZAM::Layout::vol(); ++lex) {
      int x[4];
      gaugetest::coordsOfLex(lex, x);
      x[tau] = 0;
      const M3 p = ref.path(x, Path(L[tau], Step{tau, +1}));
      worst = double(gaugetest::worse(worst, gaugetest::dist(line[lex], p)));
    }
    EXPECT_LE(worst, 1e-13);

    // Transformed spatial links: v(x) U_j(x) v(x + j)^+ with v the line
    // product up to x, so at coordinate 0 along tau they are unchanged.
    const std::vector<M3> vline = gaugetest::gatherAll(a[(tau + 1) % 4]);
    const std::vector<M3> orig = gaugetest::gatherAll(u[(tau + 1) % 4]);
    worst = 0.0;
    for (int lex = 0; lex < ZAM::Layout::vol(); ++lex) {
      int x[4];
      gaugetest::coordsOfLex(lex, x);
      int y[4];
      std::copy(x, x + 4, y);
      y[tau] = 0;
      const M3 v = ref.path(y, Path(x[tau], Step{tau, +1}));
      int z[4];
      std::copy(x, x + 4, z);
      ++z[(tau + 1) % 4];
      int w[4];
      std::copy(z, z + 4, w);
      w[tau] = 0;
      const M3 vz = ref.path(w, Path(z[tau], Step{tau, +1}));
      worst = double(gaugetest::worse(worst, gaugetest::dist(vline[lex], v * orig[lex] * dag(vz))));
    }
    EXPECT_LE(worst, 1e-13);
  }
}
