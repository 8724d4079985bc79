// The simple fermion boundary condition: its factors on the last slice, and
// fermions left alone by it and by the periodic and twisted kinds; on 4^4
// and on 1 and 4 processes.
#include <gtest/gtest.h>

#include "fermbc_test_util.h"

namespace {

using namespace fermbctest;

// boundary[mu] multiplies the links of the last slice of direction mu: 1
// changes nothing, -1 flips the sign, 0 opens (a factor of modulus above 1
// is refused where read: action_bounds.expect).
TEST_F(FermBCs, SimpleFactorsOnTheLastSlice) {
  const int cases[][4] = {{1, 1, 1, 1}, {1, 1, 1, -1}, {0, 1, -1, -1}, {-1, 0, 1, 0}};
  for (const auto& b : cases) {
    std::ostringstream os;
    os << "<boundary>" << b[0] << " " << b[1] << " " << b[2] << " " << b[3] << "</boundary>";
    const BC bc = fromXML(group("SIMPLE_FERMBC", os.str()));
    EXPECT_FALSE(bc->nontrivialP());
    const Gauge v = modified(bc, u);
    for (int mu = 0; mu < 4; ++mu)
      EXPECT_TRUE(linksAre(
          v, u, mu, [&](const Coords& x) { return x[mu] == extent(mu) - 1 ? Cx(b[mu]) : Cx(1); }))
          << os.str() << " direction " << mu;
    Gauge z = v;
    bc->zero(z);
    EXPECT_TRUE(sameBits(z, v));
  }
}

TEST_F(FermBCs, PeriodicAndSimpleLeaveFermionsAlone) {
  ZAM::LatticeFermion psi;
  ZAM::gaussian(psi);
  for (const BC& bc :
       {fromXML(group("PERIODIC_FERMBC", "")), fromXML("<boundary>1 1 1 -1</boundary>"),
        fromXML(group("TWISTED_FERMBC",
                      "<boundary>1 1 1 -1</boundary><phases_by_pi>0.3 0 0</phases_by_pi>"
                      "<phases_dir>0 1 2</phases_dir>"))}) {
    ZAM::LatticeFermion chi = psi;
    bc->modifyF(chi);
    bc->modifyF(chi, ZAM::even);
    ZAM::multi1d<ZAM::LatticeFermion> chis(2);
    chis[0] = psi;
    chis[1] = psi;
    bc->modifyF(chis);
    bc->modifyF(chis, ZAM::odd);
    EXPECT_TRUE(sameBits(chi, psi));
    EXPECT_TRUE(sameBits(chis[0], psi) && sameBits(chis[1], psi));
  }
  EXPECT_TRUE(sameBits(modified(fromXML(group("PERIODIC_FERMBC", "")), u), u));
}

}  // namespace
