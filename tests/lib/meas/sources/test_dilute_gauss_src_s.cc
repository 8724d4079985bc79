// The diluted gaussian sources of staggered fields on a 4^3 x 8 lattice,
// on 1 and 4 processes: each dilution family, drawn from one generator
// state, partitions the undiluted draw exactly; the masks keep the sites
// their rule names (counted against the rule applied to the coordinates);
// the generator advances by one fill of the noise kind whatever the other
// arguments; the refused arguments end the job (probes).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "meas/sources/dilute_gauss_src_s.h"
#include "quark_test_util.h"

using namespace gaugetest;
using ZAM::LatticeComplex;
using ZAM::LatticeStaggeredFermion;

namespace {

typedef LatticeStaggeredFermion SF;
typedef std::function<void(SF&)> Filler;

class DiluteGauss : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureLayout(4, 4, 4, 8);
    start = 29;
  }
  void reset() { ZAM::RNG::setrn(start); }
  ZAM::Seed start;
};

// The undiluted draws: three numbers a site, or one in every colour.
SF fullDraw() {
  SF f;
  ZAM::gaussian(f);
  return f;
}
SF colourDraw() {
  LatticeComplex g;
  ZAM::gaussian(g);
  SF f = ZAM::zero;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int c = 0; c < 3; ++c) f.elem(i).elem(0).elem(c) = g.elem(i).elem().elem();
  return f;
}

double distance(const SF& a, const SF& b) { return std::sqrt(quarktest::norm2Of(SF(a - b))); }

double overNodes(double x) {
  ZAM::Internal::globalSumArray(&x, 1);
  return x;
}

// Global number of sites where a is not zero.
int keptSites(const SF& a) {
  int n = 0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    bool any = false;
    for (int c = 0; c < 3; ++c) any = any || a.elem(i).elem(0).elem(c).real() != 0.0;
    n += any;
  }
  return static_cast<int>(overNodes(n));
}

// Each family's parts, each drawn from the same state, add up to the
// undiluted draw; the colour parts hold one colour each.
TEST_F(DiluteGauss, EachFamilyPartitionsTheDraw) {
  struct Family {
    const char* name;
    bool colour;
    std::vector<Filler> parts;
  };
  std::vector<Family> families;
  auto add = [&](const char* name, bool colour, int n, std::function<void(SF&, int)> f) {
    Family fam{name, colour, {}};
    for (int i = 0; i < n; ++i) fam.parts.push_back([=](SF& a) { f(a, i); });
    families.push_back(fam);
  };
  add("timeslice", false, 8, [](SF& a, int s) { Veltra::gaussian_on_timeslice(a, s, 3); });
  add("parity", false, 2, [](SF& a, int p) { Veltra::gaussian_on_parity(a, p); });
  add("corner", false, 16, [](SF& a, int k) { Veltra::gaussian_on_corner(a, k); });
  add("mod slice 3", false, 3,
      [](SF& a, int s) { Veltra::gaussian_on_mod_timeslice(a, s, 3, 3); });
  add("parity x slice", false, 16, [](SF& a, int i) {
    Veltra::gaussian_parity_src_on_slice(a, i % 2, i / 2, 3);
  });
  add("corner x double slice", false, 64, [](SF& a, int i) {
    Veltra::gaussian_corner_on_dbl_slice(a, i % 16, i / 16, 3);
  });
  add("corner x mod double slice 2", false, 32, [](SF& a, int i) {
    Veltra::gaussian_corner_on_mod_dbl_slice(a, i % 16, i / 16, 3, 2);
  });
  add("colour", true, 3, [](SF& a, int c) { Veltra::gaussian_color_src(a, c); });
  add("colour x slice", true, 24, [](SF& a, int i) {
    Veltra::gaussian_color_src_on_slice(a, i % 3, i / 3, 3);
  });
  add("colour x parity", true, 6, [](SF& a, int i) {
    Veltra::gaussian_color_src_on_parity(a, i % 3, i / 3);
  });
  add("colour x mod slice 4", true, 12, [](SF& a, int i) {
    Veltra::gaussian_color_src_on_mod_slice(a, i % 3, i / 3, 3, 4);
  });

  for (const Family& fam : families) {
    reset();
    const SF whole = fam.colour ? colourDraw() : fullDraw();
    SF sum = ZAM::zero;
    for (const Filler& part : fam.parts) {
      reset();
      SF a = whole;  // every site is overwritten
      part(a);
      sum += a;
    }
    EXPECT_EQ(distance(sum, whole), 0.0) << fam.name;
  }
}

// The masks against their rules on the coordinates; a colour part holds
// only its colour.
TEST_F(DiluteGauss, MasksKeepTheSitesTheirRuleNames) {
  SF a;
  reset();
  Veltra::gaussian_corner_on_dbl_slice(a, 8, 2, 3);  // x3 = 5, x0..x2 even
  EXPECT_EQ(keptSites(a), 8);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const std::vector<int> x = coordsOf(i);
    const bool kept = a.elem(i).elem(0).elem(0).real() != 0.0;
    EXPECT_EQ(kept, x[3] == 5 && x[0] % 2 == 0 && x[1] % 2 == 0 && x[2] % 2 == 0);
  }
  Veltra::gaussian_corner_on_dbl_slice(a, 3, 4, 3);  // beyond L/2: nothing
  EXPECT_EQ(keptSites(a), 0);
  Veltra::gaussian_on_timeslice(a, 8, 3);  // beyond the lattice: nothing
  EXPECT_EQ(keptSites(a), 0);
  Veltra::gaussian_parity_src_on_slice(a, 0, 6, 3);
  EXPECT_EQ(keptSites(a), 32);
  Veltra::gaussian_on_mod_timeslice(a, 1, 3, 3);  // slices 1, 4, 7
  EXPECT_EQ(keptSites(a), 3 * 64);
  Veltra::gaussian_corner_on_mod_dbl_slice(a, 0, 0, 3, 2);  // slices 0 and 4, corner 0
  EXPECT_EQ(keptSites(a), 2 * 8);
  Veltra::gaussian_color_src(a, 1);
  double other = 0, kept = 0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int c = 0; c < 3; ++c) {
      const auto& z = a.elem(i).elem(0).elem(c);
      (c == 1 ? kept : other) += z.real() * z.real() + z.imag() * z.imag();
    }
  EXPECT_EQ(overNodes(other), 0.0);
  EXPECT_GT(overNodes(kept), 0.0);
}

// The generator moves by one fill of the filler's noise kind, whatever the
// slice, parity, corner, colour or modulus.
TEST_F(DiluteGauss, GeneratorAdvancesByOneFillOfTheNoiseKind) {
  auto after = [&](const std::function<void()>& f) {
    reset();
    f();
    ZAM::Seed s;
    ZAM::RNG::savern(s);
    return s;
  };
  SF a;
  LatticeComplex g;
  const ZAM::Seed full = after([] { SF f; ZAM::gaussian(f); });
  const ZAM::Seed one = after([&] { ZAM::gaussian(g); });
  EXPECT_TRUE(ZAM::toBool(after([&] { Veltra::gaussian_on_corner(a, 13); }) == full));
  EXPECT_TRUE(ZAM::toBool(after([&] { Veltra::gaussian_corner_on_dbl_slice(a, 0, 7, 3); }) == full));
  EXPECT_TRUE(ZAM::toBool(after([&] { Veltra::gaussian_on_timeslice(a, 2, 1); }) == full));
  EXPECT_TRUE(ZAM::toBool(after([&] { Veltra::gaussian_color_src_on_slice(a, 2, 0, 3); }) == one));
  EXPECT_TRUE(ZAM::toBool(after([&] { Veltra::gaussian_color_src_on_mod_slice(a, 0, 1, 3, 5); }) == one));
  EXPECT_FALSE(ZAM::toBool(full == one));
}

}  // namespace
