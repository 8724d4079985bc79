// Coulomb and Landau gauge fixing on a 4^3 x 8 lattice, on 1 and 4
// processes: the unit field and its gauge copies, the configuration of
// another program (../shared/data; those tests skip without it), the two
// forms of the routine, the stopping rule and a field holding a NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gauge_test_util.h"
#include "io/nersc_io.h"
#include "meas/gfix/coulgauge.h"
#include "util/gauge/mesplq.h"
#include "util/gauge/unit_gauge.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_test_util.h"

using namespace Veltra;
using gaugetest::maxLinkDistance;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
typedef multi1d<LatticeColorMatrix> GaugeField;

namespace {

void ensureLayout() { zam_test::ensureLayout({4, 4, 4, 8}); }

const std::string kConfig = std::string(VELTRA_SHARED_DATA) + "/nersc-4x4x4x8-ieee64big.cfg";

bool haveConfig() { return std::ifstream(kConfig).good(); }

// The configuration of another program (its header lines go to a string).
GaugeField sharedConfig() {
  std::ostringstream quiet;
  ZARIR::cout.init(&quiet);
  GaugeField u;
  ArchivGauge_t h;
  readArchiv(h, u, kConfig);
  ZARIR::cout.init(&std::cout);
  return u;
}

GaugeField unitField() {
  ensureLayout();
  GaugeField u(ZAM::Nd);
  unitGauge(u);
  return u;
}

// One printed sweep line, or the end line (tgfnew then unset).
struct Sweep {
  int iter;
  double tgfold, tgfnew, tgf_s, tgf_t;
};
struct Fixed {
  GaugeField u;
  LatticeColorMatrix g;
  int n_gf = -1;
  std::vector<Sweep> sweeps;  // the "iter=" lines (primary node only)
  Sweep end{};                // the "end:" line
  int end_lines = 0;
};

double number(const std::string& s) {
  if (s == "nan" || s == "-nan") return std::numeric_limits<double>::quiet_NaN();
  return std::stod(s);
}

// Runs the routine with the transformation on a copy of u and reads what
// it printed.
Fixed fix(const GaugeField& u, int j_decay, double accu, int max, bool ordo = false,
          double orpara = 1.0) {
  Fixed f;
  f.u = u;
  std::ostringstream out;
  ZARIR::cout.init(&out);
  coulGauge(f.u, f.g, f.n_gf, j_decay, ZAM::Real(accu), max, ordo, ZAM::Real(orpara));
  ZARIR::cout.init(&std::cout);

  const std::string num = "([-+0-9.eainf]+)";
  const std::regex iter_re("COULGAUGE: iter= ([0-9]+)  tgfold= " + num + "  tgfnew= " + num +
                           "  tgf_s= " + num + "  tgf_t= " + num);
  const std::regex end_re("COULGAUGE: end: iter= ([0-9]+)  tgfold= " + num + "  tgf_s= " + num +
                          "  tgf_t= " + num);
  std::istringstream lines(out.str());
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, m, iter_re)) {
      f.sweeps.push_back({std::stoi(m[1]), number(m[2]), number(m[3]), number(m[4]), number(m[5])});
    } else if (std::regex_match(line, m, end_re)) {
      f.end = {std::stoi(m[1]), number(m[2]), 0.0, number(m[3]), number(m[4])};
      ++f.end_lines;
    } else {
      ADD_FAILURE() << "unexpected line: " << line;
    }
  }
  return f;
}

double linkOf(const GaugeField& u) {
  double w, s, t, link;
  MesPlq(u, w, s, t, link);
  return link;
}

// The largest difference of the six plane plaquettes of two fields.
double plaquetteChange(const GaugeField& a, const GaugeField& b) {
  ZAM::multi2d<double> pa, pb;
  double la, lb;
  MesPlq(a, pa, la);
  MesPlq(b, pb, lb);
  double d = 0.0;
  for (int mu = 0; mu < 4; ++mu)
    for (int nu = 0; nu < 4; ++nu) d = gaugetest::worse(d, std::fabs(pa[mu][nu] - pb[mu][nu]));
  return d;
}

// |g(x) - 1| at most, over the lattice.
double distanceFromUnit(const LatticeColorMatrix& g) {
  return gaugetest::maxOverSites(
      [&](int i) { return double(gaugetest::dist(gaugetest::at(g, i), gaugetest::unitM())); });
}

bool primary() { return ZAM::Layout::primaryNode(); }

}  // namespace

// ---- The unit field -------------------------------------------------------------------

// j_decay, and the tgf_s and tgf_t every line of a unit field shows.
struct UnitCase {
  int j_decay;
  double tgf_s, tgf_t;
};

TEST(CoulGauge, UnitFieldTakesOneSweepAndStaysUnit) {
  const UnitCase cases[] = {{-1, 1, 1}, {4, 1, 1}, {3, 1, 0}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}};
  const GaugeField u = unitField();
  for (const UnitCase& c : cases) {
    SCOPED_TRACE("j_decay " + std::to_string(c.j_decay));
    const Fixed f = fix(u, c.j_decay, 1e-8, 100);
    EXPECT_EQ(f.n_gf, 1);
    EXPECT_LE(distanceFromUnit(f.g), 1e-15);
    EXPECT_LE(maxLinkDistance(f.u, u), 1e-15);
    if (!primary()) continue;
    ASSERT_EQ(f.sweeps.size(), 1u);
    ASSERT_EQ(f.end_lines, 1);
    const Sweep& s = f.sweeps[0];
    EXPECT_EQ(s.iter, 1);
    EXPECT_NEAR(s.tgfold, 1.0, 1e-15);
    EXPECT_NEAR(s.tgfnew, 1.0, 1e-15);
    EXPECT_NEAR(s.tgf_s, c.tgf_s, 1e-15);
    EXPECT_NEAR(s.tgf_t, c.tgf_t, 1e-15);
    EXPECT_EQ(f.end.iter, 1);
    EXPECT_NEAR(f.end.tgf_s, c.tgf_s, 1e-15);
    EXPECT_NEAR(f.end.tgf_t, c.tgf_t, 1e-15);
  }
}

// A unit field seen through a random gauge transformation G is brought
// back to functional 1; the fixed field is the unit field (a global
// transformation of it), so g G is one matrix everywhere.
TEST(CoulGauge, LandauUndoesARandomGaugeTransformationOfTheUnitField) {
  const GaugeField one = unitField();
  const LatticeColorMatrix G = gaugetest::randomGaugeTransformation(41);
  const GaugeField u = gaugetest::gaugeTransformed(one, G);
  const Fixed f = fix(u, -1, 1e-14, 2000, true, 1.7);
  EXPECT_LT(f.n_gf, 2000);
  EXPECT_LE(maxLinkDistance(f.u, one), 1e-5);
  if (primary()) {
    ASSERT_FALSE(f.sweeps.empty());
    EXPECT_LT(f.sweeps.front().tgfold, 0.5);
    EXPECT_NEAR(f.sweeps.back().tgfnew, 1.0, 1e-12);
  }
}

// ---- The configuration of another program -----------------------------------------

// Relaxation alone never lowers the functional; the field keeps its
// plaquettes; the loop ends on a change within GFAccu; in Landau gauge the
// functional is the link trace of the fixed field.
TEST(CoulGauge, SharedConfigurationRisesToConvergence) {
  ensureLayout();
  if (!haveConfig()) GTEST_SKIP() << "shared data absent: " << kConfig;
  const GaugeField u = sharedConfig();
  for (int j_decay : {-1, 3, 1}) {
    SCOPED_TRACE("j_decay " + std::to_string(j_decay));
    const double accu = 1e-7;
    const Fixed f = fix(u, j_decay, accu, 3000);
    EXPECT_LT(f.n_gf, 3000);
    EXPECT_LE(plaquetteChange(f.u, u), 1e-12);
    const double link = linkOf(f.u);
    EXPECT_NE(link, linkOf(u));
    if (!primary()) continue;
    ASSERT_EQ(static_cast<int>(f.sweeps.size()), f.n_gf);
    for (const Sweep& s : f.sweeps) EXPECT_GE(s.tgfnew, s.tgfold - 1e-15) << "sweep " << s.iter;
    const Sweep& last = f.sweeps.back();
    EXPECT_LE(std::fabs((last.tgfnew - last.tgfold) / last.tgfnew), accu);
    if (f.sweeps.size() > 1) {
      const Sweep& before = f.sweeps[f.sweeps.size() - 2];
      EXPECT_GT(std::fabs((before.tgfnew - before.tgfold) / before.tgfnew), accu);
    }
    EXPECT_GT(last.tgfnew, f.sweeps.front().tgfold + 0.1);
    if (j_decay == -1) {
      EXPECT_NEAR(link, last.tgfnew, 1e-13);
    }
  }
}

// The returned g is the transformation that was applied; the form without
// it gives the same field and count; j_decay -1 and 4 are one gauge; over-
// relaxation with parameter 1 is plain relaxation.
TEST(CoulGauge, FormsAndEquivalentParametersAgree) {
  ensureLayout();
  if (!haveConfig()) GTEST_SKIP() << "shared data absent: " << kConfig;
  const GaugeField u = sharedConfig();
  const Fixed f = fix(u, -1, 1e-12, 6);
  EXPECT_EQ(f.n_gf, 6);
  EXPECT_LE(gaugetest::maxOverSites(
                [&](int i) { return double(gaugetest::su3Deviation(gaugetest::at(f.g, i))); }),
            1e-14);
  EXPECT_LE(maxLinkDistance(f.u, gaugetest::gaugeTransformed(u, f.g)), 1e-13);

  GaugeField v = u;
  int n_gf = -1;
  std::ostringstream quiet;
  ZARIR::cout.init(&quiet);
  coulGauge(v, n_gf, -1, ZAM::Real(1e-12), 6, false, ZAM::Real(1.0));
  ZARIR::cout.init(&std::cout);
  EXPECT_EQ(n_gf, 6);
  EXPECT_EQ(maxLinkDistance(v, f.u), 0.0);

  const Fixed four = fix(u, 4, 1e-12, 6);
  EXPECT_EQ(maxLinkDistance(four.u, f.u), 0.0);

  const Fixed over = fix(u, -1, 1e-12, 6, true, 1.0);
  EXPECT_LE(maxLinkDistance(over.u, f.u), 1e-12);
  if (primary()) {
    ASSERT_EQ(over.sweeps.size(), f.sweeps.size());
    for (size_t k = 0; k < f.sweeps.size(); ++k)
      EXPECT_NEAR(over.sweeps[k].tgfnew, f.sweeps[k].tgfnew, 1e-13);
  }
}

// ---- The stopping rule --------------------------------------------------------------

// No sweep at all: only the end line, with the functional of the input.
TEST(CoulGauge, NoSweepLeavesTheFieldAlone) {
  ensureLayout();
  const GaugeField u = gaugetest::gaugeFrom(7, gaugetest::randomSU3);
  struct {
    double accu;
    int max;
  } cases[] = {{1e-8, 0}, {1e-8, -3}, {1.0, 50}, {2.5, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE("GFAccu " + std::to_string(c.accu) + " GFMax " + std::to_string(c.max));
    const Fixed f = fix(u, 3, c.accu, c.max);
    EXPECT_EQ(f.n_gf, 0);
    EXPECT_EQ(distanceFromUnit(f.g), 0.0);
    EXPECT_LE(maxLinkDistance(f.u, u), 0.0);
    if (!primary()) continue;
    EXPECT_TRUE(f.sweeps.empty());
    ASSERT_EQ(f.end_lines, 1);
    EXPECT_EQ(f.end.iter, 0);
    // Coulomb with j_decay 3: the functional is the mean spatial link.
    EXPECT_NEAR(f.end.tgfold, f.end.tgf_s, 1e-15);
    EXPECT_EQ(f.end.tgf_t, 0.0);
  }
}

// A field holding a NaN has a functional that is not a number; that is
// not convergence: the sweeps go on to GFMax, and the NaN stays visible
// in the fixed field for the unitarity check of the caller.
TEST(CoulGauge, NaNIsNotTakenForConvergence) {
  ensureLayout();
  GaugeField u = gaugetest::gaugeFrom(9, gaugetest::randomSU3);
  if (primary()) u[2].elem(5).elem().elem(1, 1) = ZAM::RComplex<double>(NAN, 0.0);
  const Fixed f = fix(u, -1, 1e-6, 4);
  EXPECT_EQ(f.n_gf, 4);
  EXPECT_TRUE(std::isnan(maxLinkDistance(f.u, u)));
  if (primary()) {
    ASSERT_EQ(f.sweeps.size(), 4u);
    for (const Sweep& s : f.sweeps) EXPECT_TRUE(std::isnan(s.tgfnew));
  }
}
