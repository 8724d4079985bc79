// The Schroedinger-functional fermion kinds made through the reader on 4^4:
// the fermion masks of the standard kinds and of the Dirichlet kind, whose
// links are its gauge twin's; on 1 and 4 processes.
#include <gtest/gtest.h>

#include "fermbc_test_util.h"

namespace {

using namespace fermbctest;

// The standard SF kinds zero fermions on the decay slices 0 and L - 1, the
// Dirichlet kind on every face: 256 - 2^4 = 240 sites of 4^4.
TEST_F(FermBCs, SchroedingerFermionMasks) {
  ZAM::LatticeFermion psi;
  ZAM::gaussian(psi);
  const std::vector<std::string> standard = {
      "SCHROEDINGER_TRIVIAL_FERMBC", "SCHROEDINGER_NONPERT_FERMBC", "SCHROEDINGER_COUPLING_FERMBC",
      "SCHROEDINGER_CHROMOMAG_FERMBC"};
  for (const std::string& key : standard) {
    const BC bc = fromXML(group(key, schr(1.0, 3, 1, "0 0 0")));
    const auto& schr_bc = dynamic_cast<const Veltra::SchrFermBC&>(*bc);
    EXPECT_EQ(countTrue(schr_bc.lSFmaskF()), 128L) << key;
    ZAM::LatticeFermion chi = psi;
    bc->modifyF(chi);
    EXPECT_TRUE(everySite([&](int i) {
      const int t = coords(i)[3];
      const bool boundary = t == 0 || t == 3;
      return boundary ? ZAM::localNorm2(chi.elem(i)).elem().elem().elem() == 0
                      : std::memcmp(&chi.elem(i), &psi.elem(i), sizeof(chi.elem(i))) == 0;
    })) << key;
    EXPECT_TRUE(bc->nontrivialP());
  }

  const BC dirichlet =
      fromXML(group("SCHROEDINGER_DIRICHLET_FERMBC", schr(1.0, 3, 1, "0.3 0.1 0.2")));
  const auto& d = dynamic_cast<const Veltra::SchrFermBC&>(*dirichlet);
  EXPECT_EQ(countTrue(d.lSFmaskF()), 240L);
  ZAM::LatticeFermion chi = psi;
  dirichlet->modifyF(chi);
  EXPECT_TRUE(everySite([&](int i) {
    const Coords x = coords(i);
    bool inside = true;
    for (int mu = 0; mu < 4; ++mu) inside = inside && (x[mu] == 1 || x[mu] == 2);
    return inside ? std::memcmp(&chi.elem(i), &psi.elem(i), sizeof(chi.elem(i))) == 0
                  : ZAM::localNorm2(chi.elem(i)).elem().elem().elem() == 0;
  }));
  // Its links are the Dirichlet twin's, theta unused.
  const Veltra::SchrDirichletGaugeBC twin{Veltra::SchrGaugeBCParams()};
  EXPECT_TRUE(sameBits(d.SFBndFld(), twin.SFBndFld()));
  Gauge a = u, b = u;
  dirichlet->modify(a);
  twin.modify(b);
  EXPECT_TRUE(sameBits(a, b));
}

}  // namespace
