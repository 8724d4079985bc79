// Schroedinger-functional fermion boundary conditions on an 8 x 4 x 4 x 8
// lattice, on 1 and 4 processes: the time-slice range between the
// boundaries, the theta phases on the gauge twin's boundary links, the
// fermion masks for both loop extents and both decay directions, and the
// application to links and fermions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermbcs/schr_fermbcs.h"
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "states_test_util.h"

using namespace statestest;
using gaugetest::at;
using gaugetest::dist;
using gaugetest::zeroM;
using Veltra::SchrFermBC;
using Veltra::WilsonTypeFermBC;

namespace {

const long double pi = 3.141592653589793238462643383279502884L;
typedef Veltra::Handle<WilsonTypeFermBC> BC;

struct Lattice8448 {
  Lattice8448() {
    gaugetest::ensureLayout(8, 4, 4, 8);
    Veltra::WilsonTypeFermBCEnv::registerAll();
  }
};

class SchrFermBCs : public ::testing::Test, public Lattice8448 {
 protected:
  Gauge u = randomGauge(51);
};

const std::vector<std::string> kinds = {
    "SCHROEDINGER_TRIVIAL_FERMBC", "SCHROEDINGER_NONPERT_FERMBC", "SCHROEDINGER_COUPLING_FERMBC",
    "SCHROEDINGER_CHROMOMAG_FERMBC", "SCHROEDINGER_DIRICHLET_FERMBC"};

BC make(const std::string& key, double mult, int dir, int extent, const std::string& theta) {
  std::ostringstream os;
  os << "<FermionAction><FermionBC><FermBC>" << key << "</FermBC><SchrPhiMult>" << mult
     << "</SchrPhiMult><decay_dir>" << dir << "</decay_dir><loop_extent>" << extent
     << "</loop_extent>";
  if (!theta.empty()) os << "<theta>" << theta << "</theta>";
  os << "</FermionBC></FermionAction>";
  auto xml = xmlOf(os.str());
  return Veltra::WilsonTypeFermBCEnv::reader(*xml, "/FermionAction");
}
const SchrFermBC& schr(const BC& bc) { return dynamic_cast<const SchrFermBC&>(*bc); }

Veltra::SchrGaugeBCParams params(double mult, int dir, int extent) {
  Veltra::SchrGaugeBCParams p;
  p.SchrPhiMult = mult;
  p.decay_dir = dir;
  p.loop_extent = extent;
  return p;
}

// Extent 8 along the decay direction: 0..6 for loop_extent 1, 1..5 for 2,
// for every kind and both decay directions of extent 8.
TEST_F(SchrFermBCs, DecaySliceRange) {
  for (const std::string& key : kinds)
    for (int dir : {3, 0}) {
      EXPECT_EQ(schr(make(key, 1.0, dir, 1, "0 0 0")).getDecayMin(), 0) << key;
      EXPECT_EQ(schr(make(key, 1.0, dir, 1, "0 0 0")).getDecayMax(), 6) << key;
      EXPECT_EQ(schr(make(key, 1.0, dir, 2, "0 0 0")).getDecayMin(), 1) << key;
      EXPECT_EQ(schr(make(key, 1.0, dir, 2, "0 0 0")).getDecayMax(), 5) << key;
    }
}

// theta = 0 0 0: the twin's links and masks; theta = 0.5 0 0 with decay
// direction 3: direction 0 (extent 8) multiplied by exp(i pi / 8) on every
// site, directions 1, 2, 3 copies.
TEST_F(SchrFermBCs, ThetaPhasesOnTheTwinsLinks) {
  const Veltra::SchrNonPertGaugeBC twin{params(1.0, 3, 1)};
  const BC plain_bc = make("SCHROEDINGER_NONPERT_FERMBC", 1.0, 3, 1, "0 0 0");
  const SchrFermBC& plain = schr(plain_bc);
  EXPECT_TRUE(sameBits(plain.SFBndFld(), twin.SFBndFld()));
  for (int mu = 0; mu < 4; ++mu) EXPECT_TRUE(sameBits(plain.lSFmask()[mu], twin.lSFmask()[mu]));

  const BC twisted = make("SCHROEDINGER_NONPERT_FERMBC", 1.0, 3, 1, "0.5 0 0 7");
  const SchrFermBC& t = schr(twisted);
  const Cx phase = std::polar(1.0L, pi / 8);
  EXPECT_TRUE(everySite([&](int i) {
    return dist(at(t.SFBndFld()[0], i), phase * at(twin.SFBndFld()[0], i)) <= 1e-15L;
  }));
  for (int mu = 1; mu < 4; ++mu) EXPECT_TRUE(sameBits(t.SFBndFld()[mu], twin.SFBndFld()[mu])) << mu;
}

// decay_dir 0: the fermion mask is the twin's mask of direction 1 (x_0 = 0
// or 7) and theta entries 0, 1, 2 go to directions 1, 2, 3.
TEST_F(SchrFermBCs, DecayDirectionZero) {
  const Veltra::SchrCouplingGaugeBC twin{params(1.0, 0, 1)};
  const BC handle = make("SCHROEDINGER_COUPLING_FERMBC", 1.0, 0, 1, "0.25 0.5 1");
  const SchrFermBC& bc = schr(handle);
  EXPECT_TRUE(sameBits(bc.lSFmaskF(), twin.lSFmask()[1]));
  EXPECT_TRUE(everySite([&](int i) {
    const int x0 = coords(i)[0];
    return bc.lSFmaskF().elem(i).elem().elem().elem() == (x0 == 0 || x0 == 7);
  }));
  EXPECT_TRUE(sameBits(bc.SFBndFld()[0], twin.SFBndFld()[0]));
  const long double theta[4] = {0, 0.25L, 0.5L, 1};
  for (int mu = 1; mu < 4; ++mu) {
    const Cx phase = std::polar(1.0L, 2 * pi * theta[mu] / extent(mu));
    EXPECT_TRUE(everySite([&](int i) {
      return dist(at(bc.SFBndFld()[mu], i), phase * at(twin.SFBndFld()[mu], i)) <= 1e-15L;
    })) << mu;
  }
}

// loop_extent 2: fermions vanish on slices 0, 1, 6, 7; the subset form
// zeroes the boundary sites outside the subset too.
TEST_F(SchrFermBCs, ModifyFZeroesTheBoundarySlices) {
  ZAM::LatticeFermion psi;
  ZAM::gaussian(psi);
  const BC bc = make("SCHROEDINGER_TRIVIAL_FERMBC", 1.0, 3, 2, "0 0 0");
  EXPECT_EQ(countTrue(schr(bc).lSFmaskF()), 4 * 128L);
  ZAM::LatticeFermion chi = psi;
  bc->modifyF(chi, ZAM::even);
  EXPECT_TRUE(everySite([&](int i) {
    const int t = coords(i)[3];
    const bool boundary = t == 0 || t == 1 || t == 6 || t == 7;
    return boundary ? ZAM::localNorm2(chi.elem(i)).elem().elem().elem() == 0
                    : std::memcmp(&chi.elem(i), &psi.elem(i), sizeof(chi.elem(i))) == 0;
  }));
}

// modify fixes the masked links to the fermion condition's boundary links,
// zero clears them, other links keep their bits.
TEST_F(SchrFermBCs, ModifyAndZeroOnLinks) {
  const BC bc = make("SCHROEDINGER_CHROMOMAG_FERMBC", 1.0, 3, 1, "0.2 0.4 0.6");
  const SchrFermBC& s = schr(bc);
  Gauge v = u, z = u;
  bc->modify(v);
  bc->zero(z);
  for (int mu = 0; mu < 4; ++mu)
    EXPECT_TRUE(everySite([&](int i) {
      const bool fixed = s.lSFmask()[mu].elem(i).elem().elem().elem();
      const auto& want = fixed ? s.SFBndFld()[mu].elem(i) : u[mu].elem(i);
      return std::memcmp(&v[mu].elem(i), &want, sizeof(want)) == 0 &&
             (!fixed || dist(at(z[mu], i), zeroM()) == 0) &&
             (fixed || std::memcmp(&z[mu].elem(i), &u[mu].elem(i), sizeof(want)) == 0);
    })) << mu;
  Gauge none;
  bc->modify(none);
  bc->zero(none);
  EXPECT_EQ(none.size(), 0);
}

// The parameters written back read back the same.
TEST_F(SchrFermBCs, ParametersReadBack) {
  auto in = xmlOf(
      "<G><SchrPhiMult>0.5</SchrPhiMult><decay_dir>0</decay_dir><loop_extent>2</loop_extent>"
      "<theta>0.1 0.2 0.3</theta></G>");
  const Veltra::SchrFermBCParams p(*in, "/G");
  ZAM::XMLBufferWriter out;
  Veltra::write(out, "FermionBC", p);
  ZAM::XMLReader back(out);
  EXPECT_EQ(back.count("/FermionBC/*"), 4);
  const Veltra::SchrFermBCParams q(back, "/FermionBC");
  EXPECT_EQ(gaugetest::toDouble(q.SchrPhiMult), 0.5);
  EXPECT_EQ(q.decay_dir, 0);
  EXPECT_EQ(q.loop_extent, 2);
  ASSERT_EQ(q.theta.size(), 3);
  const double theta[3] = {0.1, 0.2, 0.3};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(gaugetest::toDouble(q.theta[k]), theta[k]);
}

// A group without theta fails with the XML reader's text.
TEST_F(SchrFermBCs, MissingThetaIsAReaderError) {
  try {
    make("SCHROEDINGER_TRIVIAL_FERMBC", 1.0, 3, 1, "");
    ADD_FAILURE() << "no exception";
  } catch (const std::string& e) {
    EXPECT_EQ(e.rfind("XPath Query: ", 0), 0u) << e;
  }
}

}  // namespace
