// Reunitarisation and the unitarity check (passing cases; the failing ones
// end the job and run in gauge_probe), on a 4^4 lattice on 1 and 4
// processes. Fields are filled from the global site number, so counts are
// the same on any node count.
#include <gtest/gtest.h>

#include "reunit_test_util.h"
#include "util/gauge/reunit.h"

namespace {

using namespace reunittest;
using Veltra::REUNIT_ABORT;
using Veltra::REUNIT_LABEL;
using Veltra::REUNIT_PLAIN;

TEST_F(Reunit, GeneralMatricesBecomeSU3) {
  LatticeColorMatrix u = fieldFrom(1, [](std::mt19937_64& g) { return randomMatrix(g); });
  const LatticeColorMatrix in = u;
  Veltra::reunit(u);
  EXPECT_LE(maxOverSites([&](int i) { return double(su3Deviation(at(u, i))); }), 1e-14);
  // Column 0 keeps its direction: it is the normalised input column.
  EXPECT_LE(maxOverSites([&](int i) {
              const M3 a = at(in, i), b = at(u, i);
              long double n = 0;
              for (int r = 0; r < 3; ++r) n += std::norm(a(r, 0));
              long double d = 0;
              for (int r = 0; r < 3; ++r) d = worse(d, std::abs(a(r, 0) / std::sqrt(n) - b(r, 0)));
              return double(d);
            }),
            1e-15);
}

TEST_F(Reunit, SU3FieldUnchangedAndCountZeroInEveryMode) {
  const LatticeColorMatrix g = fieldFrom(2, randomSU3);
  for (Veltra::Reunitarize mode : {REUNIT_PLAIN, REUNIT_ABORT, REUNIT_LABEL}) {
    LatticeColorMatrix u = g;
    LatticeBoolean bad = true;
    int n = -1;
    Veltra::reunit(u, bad, n, mode);
    EXPECT_EQ(n, 0) << mode;
    EXPECT_LE(maxOverSites([&](int i) { return double(dist(at(u, i), at(g, i))); }), 1e-15);
    if (mode == REUNIT_LABEL) {
      EXPECT_LE(maxOverSites([&](int i) { return label(bad, i) ? 1.0 : 0.0; }), 0.0);
    }
  }
}

// Sites planted by global number: c U with c on both sides of the
// tolerance (deviation sqrt(3)|1 - c|), a determinant phase
// (deviation |e^{i phi} - 1|), a NaN element, an infinite element and a
// zero column. Every other site is SU(3).
struct Planted {
  int lex;
  const char* what;
  bool violates;
};
const Planted kPlanted[] = {
    {3, "c = 1.00001", true},      {40, "c = 1.000005", false}, {77, "phase 0.01", true},
    {101, "phase 1e-7", false},    {150, "NaN element", true},  {201, "infinite element", true},
    {255, "zero first column", true}};

M3 plantedMatrix(int lex, std::mt19937_64& g) {
  M3 m = randomSU3(g);
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  switch (lex) {
    case 3: return Cx(1.00001L) * m;
    case 40: return Cx(1.000005L) * m;
    case 77: for (int r = 0; r < 3; ++r) m(r, 2) *= std::polar(1.0L, 0.01L); return m;
    case 101: for (int r = 0; r < 3; ++r) m(r, 2) *= std::polar(1.0L, 1e-7L); return m;
    case 150: m(1, 1) = Cx(nan, 0); return m;
    case 201: m(2, 0) = Cx(0, inf); return m;
    case 255: for (int r = 0; r < 3; ++r) m(r, 0) = 0; return m;
    default: return m;
  }
}

LatticeColorMatrix plantedField() {
  LatticeColorMatrix u;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    std::mt19937_64 g(9000 + lexIndex(i));
    put(u, i, plantedMatrix(lexIndex(i), g));
  }
  return u;
}

TEST_F(Reunit, LabelModeMarksExactlyTheViolatingSites) {
  LatticeColorMatrix u = plantedField();
  LatticeBoolean bad = false;
  int n = -1;
  Veltra::reunit(u, bad, n, REUNIT_LABEL);
  int expected = 0;
  for (const Planted& p : kPlanted) expected += p.violates;
  EXPECT_EQ(n, expected);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    bool want = false;
    for (const Planted& p : kPlanted)
      if (p.lex == lexIndex(i)) want = p.violates;
    EXPECT_EQ(label(bad, i), want) << "site " << lexIndex(i);
  }
  // c U comes back as U itself, on both sides of the tolerance; the phase
  // keeps the first two columns.
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const int lex = lexIndex(i);
    std::mt19937_64 g(9000 + lex);
    const M3 su3 = randomSU3(g);
    if (lex == 3 || lex == 40) {
      EXPECT_LE(double(dist(at(u, i), su3)), 1e-14) << lex;
    }
    if (lex == 77) {
      const M3 r = at(u, i);
      for (int row = 0; row < 3; ++row) {
        EXPECT_LE(double(std::abs(r(row, 0) - su3(row, 0))), 1e-14);
        EXPECT_LE(double(std::abs(r(row, 2) - su3(row, 2))), 1e-14);
      }
    }
  }
}

TEST_F(Reunit, PlainModeCountsNothingWhateverTheInput) {
  LatticeColorMatrix u = plantedField();
  int n = -1;
  Veltra::reunit(u, n, REUNIT_PLAIN);
  EXPECT_EQ(n, 0);
  // Modes outside the three act as the plain one.
  LatticeColorMatrix v = plantedField();
  n = -1;
  Veltra::reunit(v, n, static_cast<Veltra::Reunitarize>(7));
  EXPECT_EQ(n, 0);
}

TEST_F(Reunit, SubsetFormsTouchOnlyTheirSites) {
  const LatticeColorMatrix in = plantedField();
  for (int cb = 0; cb < 2; ++cb) {
    LatticeColorMatrix u = in;
    LatticeBoolean bad = false;
    int n = -1;
    // The ordered even/odd halves and the 32-colour checkerboard subset 0.
    if (cb == 0)
      Veltra::reunit(u, bad, n, REUNIT_LABEL, ZAM::rb[1]);
    else
      Veltra::reunit(u, bad, n, REUNIT_LABEL, ZAM::mcb[0]);
    const ZAM::multi1d<int>& colour =
        cb == 0 ? ZAM::rb.latticeColoring() : ZAM::mcb.latticeColoring();
    const int inside = cb == 0 ? 1 : 0;
    int local = 0;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      const M3 b = at(u, i);
      if (colour[i] != inside) {
        // Untouched, bit for bit, NaN included.
        EXPECT_EQ(std::memcmp(&in.elem(i), &u.elem(i), sizeof(in.elem(i))), 0);
        EXPECT_FALSE(label(bad, i));
      } else {
        local += label(bad, i);
        if (!label(bad, i)) {
          EXPECT_LE(double(su3Deviation(b)), 1e-14);
        }
      }
    }
    ZAM::Internal::globalSum(local);
    EXPECT_EQ(n, local);
  }
}

TEST_F(Reunit, UnitarityCheckPassesOnSU3AndLeavesTheField) {
  const ZAM::multi1d<LatticeColorMatrix> u = gaugeFrom(5, randomSU3);
  const ZAM::multi1d<LatticeColorMatrix> copy = u;
  Veltra::unitarityCheck(u);
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
      EXPECT_EQ(std::memcmp(&u[mu].elem(i), &copy[mu].elem(i), sizeof(u[mu].elem(i))), 0);
}

}  // namespace
