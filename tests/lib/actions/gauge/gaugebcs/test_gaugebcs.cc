// Gauge boundary conditions on an 8^4 lattice, on 1 and 4 processes: the
// registry and its reader, the periodic and simple kinds, and the six
// Schroedinger-functional kinds, each checked site by site against the
// boundary values and masks worked out independently here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/gauge/gaugebcs/gaugebc_aggregate.h"
#include "actions/gauge/gaugebcs/gaugebc_factory.h"
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "actions/gauge/gaugebcs/simple_gaugebc.h"
#include "states_test_util.h"

using namespace statestest;
using gaugetest::at;
using gaugetest::dist;
using gaugetest::unitM;
using gaugetest::zeroM;
using Veltra::GaugeBC;
using Veltra::LinkFields;
using Veltra::SchrGaugeBCParams;

namespace {

// The L suffix keeps the literal from being rounded to double before the expected phases are
// worked out.
const long double pi = 3.141592653589793238462643383279502884L;

typedef Veltra::Handle<GaugeBC<LinkFields, LinkFields>> BC;

// A base class, not a fixture member, so that its constructor runs before the fixture's own fields
// are initialised: the layout has to exist before randomGauge builds a field on it, and the keys
// must be registered before fromXML looks one up.
struct Lattice8 {
  Lattice8() {
    gaugetest::ensureLayout(8, 8, 8, 8);
    Veltra::GaugeTypeGaugeBCEnv::registerAll();
  }
};

class GaugeBCs : public ::testing::Test, public Lattice8 {
 protected:
  // Built anew for each test. The tests change copies of it and keep u itself as the reference for
  // links that must stay untouched.
  Gauge u = randomGauge(31);
};

// The kind a GaugeBC group of `inner` elements makes through the reader.
BC fromXML(const std::string& inner) {
  // The path given to the reader is that of the element around the GaugeBC group, not of the group
  // itself.
  auto xml = xmlOf("<Param><GaugeBC>" + inner + "</GaugeBC></Param>");
  return Veltra::GaugeTypeGaugeBCEnv::reader(*xml, "/Param");
}
// Gives the content of a GaugeBC group for fromXML. The stream prints mult with the default six
// significant digits, enough for 0.75, which is also exact in binary; the kind read back can
// therefore match one built from schrParams bit for bit.
std::string schrGroup(const std::string& key, double mult, int dir, int extent) {
  std::ostringstream os;
  os << "<Name>" << key << "</Name><SchrPhiMult>" << mult << "</SchrPhiMult><decay_dir>" << dir
     << "</decay_dir><loop_extent>" << extent << "</loop_extent>";
  return os.str();
}
// The same three parameters as schrGroup, set directly without going through XML.
SchrGaugeBCParams schrParams(double mult, int dir, int extent) {
  SchrGaugeBCParams p;
  p.SchrPhiMult = mult;
  p.decay_dir = dir;
  p.loop_extent = extent;
  return p;
}

// The comparison includes equality, so a tolerance of 0 is usable and demands a distance of
// exactly 0.
bool matrixIs(const ZAM::LatticeColorMatrix& f, int i, const M3& m, long double tol = 1e-15L) {
  return dist(at(f, i), m) <= tol;
}

// The slices of the decay direction whose links of direction mu are fixed.
bool fixedSlice(int mu, int j, int extent, int t, int N) {
  // A link along j that starts at N - 1 leads over the edge back to slice 0. For N = 8 and extent
  // 1 it is the only fixed one along j; the links starting at 0 to 6 stay free.
  if (mu == j) return t == N - 1 || (extent == 2 && (t == 0 || t == N - 2));
  // Links across j lie within one slice, so both end slices are fixed: 0 and 7 for N = 8 and
  // extent 1, with 1 and 6 added for extent 2.
  return t == 0 || t == N - 1 || (extent == 2 && (t == 1 || t == N - 2));
}

TEST_F(GaugeBCs, RegistryHoldsTheEightKeysOnce) {
  // Registration was already done by Lattice8, so this checks that repeating it succeeds and
  // leaves eight entries, compared in alphabetical order.
  EXPECT_TRUE(Veltra::GaugeTypeGaugeBCEnv::registerAll());
  const std::vector<std::string> keys = Veltra::TheGaugeBCFactory::Instance().keys();
  const std::vector<std::string> expected = {"PERIODIC_GAUGEBC",
                                             "SCHROEDINGER_CHROMOMAG_GAUGEBC",
                                             "SCHROEDINGER_COUPLING_GAUGEBC",
                                             "SCHROEDINGER_DIRICHLET_GAUGEBC",
                                             "SCHROEDINGER_NONPERT_GAUGEBC",
                                             "SCHROEDINGER_TRIVIAL_GAUGEBC",
                                             "SCHROEDINGER_ZERO_GAUGEBC",
                                             "SIMPLE_GAUGEBC"};
  EXPECT_EQ(keys, expected);
}

TEST_F(GaugeBCs, UnknownKeyThrowsTheFactoryText) {
  // Without an exception control reaches ADD_FAILURE; with one that is not a std::string the
  // handler is passed over and the test fails as well.
  try {
    fromXML("<Name>NO_SUCH_GAUGEBC</Name>");
    ADD_FAILURE() << "no exception";
  } catch (const std::string& e) {
    EXPECT_EQ(e, "Factory error: unknown identifier: id = NO_SUCH_GAUGEBC\n");
  }
}

TEST_F(GaugeBCs, PeriodicChangesNothing) {
  // The boundary element holds plain text instead of elem entries, and the periodic kind must be
  // built all the same.
  const BC bc = fromXML("<Name>PERIODIC_GAUGEBC</Name><boundary>ignored</boundary>");
  Gauge v = u;
  bc->modify(v);
  EXPECT_TRUE(sameBits(v, u));
  bc->zero(v);
  EXPECT_TRUE(sameBits(v, u));
  EXPECT_FALSE(bc->nontrivialP());
}

// The factor of direction mu multiplies exactly the links of the slice
// x_mu = L_mu - 1; every other link keeps its bits.
TEST_F(GaugeBCs, SimpleMultipliesTheLastSliceOnly) {
  // The third case puts different complex factors of modulus 1 on directions 0 and 2 (0.36 + 0.64
  // = 1), so a factor applied to the wrong direction or conjugated shows up.
  struct Case {
    const char* boundary;
    Cx factor[4];
  } cases[] = {
      {"1 0,1 0,1 0,1 0", {1, 1, 1, 1}},
      {"1 0,1 0,1 0,-1 0", {1, 1, 1, -1}},
      {"0 1,1 0,0.6 0.8,1 0", {Cx(0, 1), 1, Cx(0.6L, 0.8L), 1}},
  };
  for (const Case& c : cases) {
    std::string elems;
    std::istringstream list(c.boundary);
    std::string entry;
    // Splits the list at commas and each entry at the blank: "0.6 0.8" becomes re 0.6 and im 0.8.
    // The numbers stay strings, so the XML carries exactly the digits of the table.
    while (std::getline(list, entry, ',')) {
      std::istringstream e(entry);
      std::string re, im;
      e >> re >> im;
      elems += "<elem><re>" + re + "</re><im>" + im + "</im></elem>";
    }
    const BC bc = fromXML("<Name>SIMPLE_GAUGEBC</Name><boundary>" + elems + "</boundary>");
    EXPECT_FALSE(bc->nontrivialP());
    Gauge v = u;
    bc->modify(v);
    for (int mu = 0; mu < 4; ++mu) {
      EXPECT_TRUE(everySite([&](int i) {
        // Links off the last slice, x_mu = 0 to 6, are compared bitwise; those at 7 went through a
        // multiplication and are compared within the tolerance.
        if (coords(i)[mu] != extent(mu) - 1)
          return std::memcmp(&v[mu].elem(i), &u[mu].elem(i), sizeof(v[mu].elem(i))) == 0;
        return matrixIs(v[mu], i, c.factor[mu] * at(u[mu], i));
      })) << c.boundary
          << " direction " << mu;
    }
    // The reference is the modified field v, not u: zero must leave the links alone even after
    // modify has applied the factors.
    Gauge w = v;
    bc->zero(w);
    EXPECT_TRUE(sameBits(w, v));
  }
}

// The non-perturbative field with the default parameters on 8^4: phases
// lower[c] / 8 at t = 0 and upper[c] / 8 at t = 7, unit time links.
TEST_F(GaugeBCs, NonPertBoundaryField) {
  // Braces are needed here: with parentheses the line would declare a function instead of an
  // object.
  const Veltra::SchrNonPertGaugeBC bc{SchrGaugeBCParams()};
  const LinkFields& fld = bc.SFBndFld();
  // These are the lower phases (-pi/6, 0, pi/6) and the upper ones (-5 pi/6, pi/3, pi/2), each
  // divided by the spatial length 8.
  const M3 at0 = diagPhases(-pi / 48, 0, pi / 48);
  const M3 at7 = diagPhases(-5 * pi / 48, pi / 24, pi / 16);
  EXPECT_EQ(bc.getDir(), 3);
  EXPECT_EQ(bc.getMaxExtent(), 1);
  for (int mu = 0; mu < 4; ++mu) {
    EXPECT_TRUE(everySite([&](int i) {
      const int t = coords(i)[3];
      // The chained elem() calls unwrap the nested site type down to a plain bool. A mask that
      // differs at any site fails the whole direction.
      if (bc.lSFmask()[mu].elem(i).elem().elem().elem() != fixedSlice(mu, 3, 1, t, 8)) return false;
      if (mu == 3) return matrixIs(fld[3], i, unitM());
      if (t == 0) return matrixIs(fld[mu], i, at0);
      if (t == 7) return matrixIs(fld[mu], i, at7);
      // The values on slices 1 to 6 are not compared here; the SU(3) check below still covers
      // them, as it runs over every site.
      return true;
    })) << mu;
    // Both triples sum to zero: the boundary links are SU(3).
    EXPECT_LE(gaugetest::maxOverSites(
                  [&](int i) { return double(gaugetest::su3Deviation(at(fld[mu], i))); }),
              1e-14);
  }
  EXPECT_TRUE(bc.nontrivialP());
}

// loop_extent 2: fixed slices t = 0, 6, 7 (time links) and 0, 1, 6, 7
// (spatial), T = 6, phases running linearly from t = 0 to t = 6 and one
// step beyond at t = 7.
TEST_F(GaugeBCs, LoopExtentTwo) {
  const Veltra::SchrNonPertGaugeBC bc{schrParams(1.0, 3, 2)};
  const long double d = pi / 6;
  const long double lower[3] = {-d, 0, d}, upper[3] = {-5 * d, 2 * d, 3 * d};
  auto expected = [&](int t) {
    long double a[3];
    // At t = 7 the weight of lower is -1: the first phase is (d - 35 d) / 48 = -17 pi / 144. The
    // three numerators there are -34 d, 14 d and 20 d, which still sum to zero.
    for (int c = 0; c < 3; ++c) a[c] = ((6 - t) * lower[c] + t * upper[c]) / (6 * 8);
    return diagPhases(a[0], a[1], a[2]);
  };
  for (int mu = 0; mu < 4; ++mu) {
    // A slice has 8^3 = 512 sites, which makes 1536 fixed links in direction 3 and 2048 in each
    // other direction.
    EXPECT_EQ(countTrue(bc.lSFmask()[mu]), (mu == 3 ? 3 : 4) * 512L) << mu;
    EXPECT_TRUE(everySite([&](int i) {
      const int t = coords(i)[3];
      if (bc.lSFmask()[mu].elem(i).elem().elem().elem() != fixedSlice(mu, 3, 2, t, 8)) return false;
      // The field is compared on every slice, including the free ones that modify does not write.
      return mu == 3 ? matrixIs(bc.SFBndFld()[3], i, unitM())
                     : matrixIs(bc.SFBndFld()[mu], i, expected(t), 1e-14L);
    })) << mu;
  }
}

TEST_F(GaugeBCs, ModifyFixesMaskedLinksAndZeroClearsThem) {
  const Veltra::SchrCouplingGaugeBC bc{schrParams(1.0, 3, 1)};
  Gauge v = u;
  bc.modify(v);
  Gauge twice = v;
  // modify overwrites the fixed links rather than multiplying them, so a second call changes
  // nothing.
  bc.modify(twice);
  EXPECT_TRUE(sameBits(twice, v));
  Gauge z = v;
  bc.zero(z);
  for (int mu = 0; mu < 4; ++mu) {
    EXPECT_TRUE(everySite([&](int i) {
      const bool fixed = bc.lSFmask()[mu].elem(i).elem().elem().elem();
      const auto& site = v[mu].elem(i);
      // A fixed link must be a bitwise copy of the boundary field and a free one must still have
      // the bits of u. In z, the fixed links are exactly zero and the free ones again equal u.
      const auto& ref = fixed ? bc.SFBndFld()[mu].elem(i) : u[mu].elem(i);
      return std::memcmp(&site, &ref, sizeof(site)) == 0 &&
             (fixed ? matrixIs(z[mu], i, zeroM(), 0) : matrixIs(z[mu], i, at(u[mu], i), 0));
    })) << mu;
  }
}

// Phases: the coupling kind's values, SchrPhiMult 0 giving the trivial
// field, SchrPhiMult 2 doubling every phase.
TEST_F(GaugeBCs, PhaseMultiplier) {
  const Veltra::SchrCouplingGaugeBC coupling{schrParams(1.0, 3, 1)};
  const Veltra::SchrNonPertGaugeBC doubled{schrParams(2.0, 3, 1)};
  const M3 c0 = diagPhases(-pi / 24, 0, pi / 24), c7 = diagPhases(-pi / 8, pi / 24, pi / 12);
  // n0 equals c0, since twice pi/48 is pi/24; only the slice t = 7 tells the doubled field from
  // the coupling one.
  const M3 n0 = diagPhases(-pi / 24, 0, pi / 24), n7 = diagPhases(-5 * pi / 24, pi / 12, pi / 8);
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(everySite([&](int i) {
      const int t = coords(i)[3];
      if (t == 0)
        return matrixIs(coupling.SFBndFld()[k], i, c0) && matrixIs(doubled.SFBndFld()[k], i, n0);
      if (t == 7)
        return matrixIs(coupling.SFBndFld()[k], i, c7) && matrixIs(doubled.SFBndFld()[k], i, n7);
      return true;
    })) << k;

  const Veltra::SchrTrivialGaugeBC trivial{schrParams(1.0, 3, 1)};
  const Veltra::SchrNonPertGaugeBC nonpert0{schrParams(0.0, 3, 1)};
  const Veltra::SchrCouplingGaugeBC coupling0{schrParams(0.0, 3, 1)};
  // The differences must be exactly 0, not just small: with every phase zero the exponentials have
  // to come out as exact unit matrices.
  EXPECT_EQ(maxDiff(nonpert0.SFBndFld(), trivial.SFBndFld()), 0.0);
  EXPECT_EQ(maxDiff(coupling0.SFBndFld(), trivial.SFBndFld()), 0.0);
  EXPECT_EQ(maxDiff(trivial.SFBndFld(), unitGauge()), 0.0);
  // The mask follows from direction and extent alone, so a multiplier of 0 leaves the same links
  // fixed.
  for (int mu = 0; mu < 4; ++mu)
    EXPECT_TRUE(sameBits(trivial.lSFmask()[mu], nonpert0.lSFmask()[mu]));
}

TEST_F(GaugeBCs, ZeroKindSetsFixedLinksToZero) {
  const Veltra::SchrSFZeroGaugeBC bc{schrParams(1.0, 3, 1)};
  Gauge v = u;
  bc.modify(v);
  Gauge z = u;
  bc.zero(z);
  // For this kind modify and zero do the same thing to a field.
  EXPECT_TRUE(sameBits(v, z));
  // The stored boundary field is the unit field, although modify writes zeros: for this kind
  // SFBndFld does not show what the fixed links become.
  EXPECT_EQ(maxDiff(bc.SFBndFld(), unitGauge()), 0.0);
  for (int mu = 0; mu < 4; ++mu)
    EXPECT_TRUE(everySite([&](int i) {
      return bc.lSFmask()[mu].elem(i).elem().elem().elem() ? matrixIs(v[mu], i, zeroM(), 0)
                                                           : matrixIs(v[mu], i, at(u[mu], i), 0);
    }));
}

// The chromomagnetic field: direction 0 fixed to exp(i phi lambda_3) with
// phi = 2 pi x_k / 8 (k = 2 for decay_dir 3, else 3), the others to 1.
TEST_F(GaugeBCs, ChromoMagneticField) {
  for (int j : {3, 0}) {
    // With decay_dir 0 the phases sit on the links along the decay direction itself, of which only
    // those at x_0 = 7 are fixed. The field is checked at all sites, fixed or not.
    const Veltra::SchrChromoMagGaugeBC bc{schrParams(1.0, j, 1)};
    const int k = j == 3 ? 2 : 3;
    for (int mu = 0; mu < 4; ++mu) {
      EXPECT_TRUE(everySite([&](int i) {
        const Coords x = coords(i);
        if (bc.lSFmask()[mu].elem(i).elem().elem().elem() != fixedSlice(mu, j, 1, x[j], 8))
          return false;
        if (mu != 0) return matrixIs(bc.SFBndFld()[mu], i, unitM());
        // For x_k = 2 phi is pi/2 and the matrix is diag(i, -i, 1).
        const long double phi = 2 * pi * x[k] / 8;
        return matrixIs(bc.SFBndFld()[0], i, diagPhases(phi, -phi, 0), 1e-15L);
      })) << "decay_dir "
          << j << " direction " << mu;
    }
    EXPECT_TRUE(bc.nontrivialP());
  }
}

// Dirichlet: every link starting on an outer face, and the direction-mu
// links on x_mu = 6, fixed to zero: 8^4 - 6^4 face sites plus 6^3.
TEST_F(GaugeBCs, DirichletFixesTheFacesToZero) {
  const Veltra::SchrDirichletGaugeBC bc{schrParams(1.0, 3, 1)};
  for (int mu = 0; mu < 4; ++mu) {
    // This is 3016 links. The 6^3 counts those at x_mu = 6 whose other three coordinates lie in 1
    // to 6, as the rest are already face sites.
    EXPECT_EQ(countTrue(bc.lSFmask()[mu]), 4096L - 1296L + 216L) << mu;
    EXPECT_TRUE(everySite([&](int i) {
      const Coords x = coords(i);
      // A link from x_mu = 6 ends on the face x_mu = 7. The rule is the same for all four
      // directions, although decay_dir is 3.
      bool face = x[mu] == 6;
      for (int nu = 0; nu < 4; ++nu) face = face || x[nu] == 0 || x[nu] == 7;
      return bc.lSFmask()[mu].elem(i).elem().elem().elem() == face &&
             matrixIs(bc.SFBndFld()[mu], i, zeroM(), 0);
    })) << mu;
  }
}

// decay_dir 0: the boundaries are the first and last x_0 slices; the links
// of directions 1, 2 and 3 carry the phases.
TEST_F(GaugeBCs, DecayDirectionZero) {
  const Veltra::SchrNonPertGaugeBC bc{schrParams(1.0, 0, 1)};
  const M3 at0 = diagPhases(-pi / 48, 0, pi / 48);
  for (int mu = 0; mu < 4; ++mu)
    EXPECT_TRUE(everySite([&](int i) {
      // The slice number is now coordinate 0 rather than 3.
      const int t = coords(i)[0];
      if (bc.lSFmask()[mu].elem(i).elem().elem().elem() != fixedSlice(mu, 0, 1, t, 8)) return false;
      if (mu == 0) return matrixIs(bc.SFBndFld()[0], i, unitM());
      // Only slice 0 has its phases compared; on the other slices just the mask is checked.
      return t != 0 || matrixIs(bc.SFBndFld()[mu], i, at0);
    })) << mu;
}

// Each key made through the reader equals the kind built directly from the
// same parameters, and reports nontrivialP.
TEST_F(GaugeBCs, ReaderMakesEachSchroedingerKind) {
  const SchrGaugeBCParams p = schrParams(0.75, 3, 2);
  const Veltra::SchrTrivialGaugeBC trivial(p);
  const Veltra::SchrNonPertGaugeBC nonpert(p);
  const Veltra::SchrCouplingGaugeBC coupling(p);
  const Veltra::SchrChromoMagGaugeBC chromomag(p);
  const Veltra::SchrDirichletGaugeBC dirichlet(p);
  const Veltra::SchrSFZeroGaugeBC zero(p);
  // The entries point at the locals above, which live until the end of the test.
  const std::vector<std::pair<std::string, const Veltra::SchrGaugeBC*>> kinds = {
      {"SCHROEDINGER_TRIVIAL_GAUGEBC", &trivial},
      {"SCHROEDINGER_NONPERT_GAUGEBC", &nonpert},
      {"SCHROEDINGER_COUPLING_GAUGEBC", &coupling},
      {"SCHROEDINGER_CHROMOMAG_GAUGEBC", &chromomag},
      {"SCHROEDINGER_DIRICHLET_GAUGEBC", &dirichlet},
      {"SCHROEDINGER_ZERO_GAUGEBC", &zero}};
  for (const auto& k : kinds) {
    // The numbers must repeat those of p, or the bitwise comparison below fails.
    const BC bc = fromXML(schrGroup(k.first, 0.75, 3, 2));
    EXPECT_TRUE(bc->nontrivialP()) << k.first;
    Gauge a = u, b = u;
    bc->modify(a);
    k.second->modify(b);
    EXPECT_TRUE(sameBits(a, b)) << k.first;
    // The cast to a reference throws std::bad_cast if the reader made something outside the
    // Schroedinger family, which also fails the test.
    EXPECT_EQ(dynamic_cast<const Veltra::SchrGaugeBC&>(*bc).getDir(), 3) << k.first;
  }
}

// The parameter records read back from what they write.
TEST_F(GaugeBCs, ParametersReadBack) {
  auto xml = xmlOf(
      "<G><boundary><elem><re>1</re><im>0</im></elem><elem><re>0.6</re><im>0.8</im></elem>"
      "<elem><re>1</re><im>0</im></elem><elem><re>-1</re><im>0</im></elem></boundary></G>");
  Veltra::SimpleGaugeBCParams simple;
  // The record is assigned inside the lambda, so it is declared outside to outlive the call.
  coutOf([&] { simple = Veltra::SimpleGaugeBCParams(*xml, "/G"); });
  const Veltra::SimpleGaugeBCParams s = writtenAndReadBack(simple);
  // ASSERT stops the test here on a wrong size, since the loop below indexes four entries.
  ASSERT_EQ(s.boundary.size(), 4);
  // 0.6 and 0.8 have no exact binary form, so equal bits require the writer to put out enough
  // digits.
  for (int mu = 0; mu < 4; ++mu)
    EXPECT_EQ(std::memcmp(&s.boundary[mu], &simple.boundary[mu], sizeof(s.boundary[mu])), 0) << mu;
  // Direction 1 and extent 2 differ from the defaults 3 and 1 seen in NonPertBoundaryField, so a
  // value lost on the way would be noticed.
  const SchrGaugeBCParams q = writtenAndReadBack(schrParams(0.75, 1, 2));
  EXPECT_EQ(gaugetest::toDouble(q.SchrPhiMult), 0.75);
  EXPECT_EQ(q.decay_dir, 1);
  EXPECT_EQ(q.loop_extent, 2);
}

}  // namespace
