// What the even-odd and unpreconditioned Shamir domain-wall operators are
// checked for together, on a 4^3 x 8 lattice on 1, 2 and 4 processes:
//  - the even-odd operator's full form unprecLinOp is the unpreconditioned
//    operator, for a table of masses, N5 and anisotropy, both signs;
//  - both are gauge covariant: M[U^g] (g psi) = g M[U] psi;
//  - the same numbers on every process count (<a, M b> of each operator,
//    against the values of one process).
#include <gtest/gtest.h>

#include <vector>

#include "dwf_operators_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;

namespace {

TEST_F(DWFOperators, EvenOddFullOperatorIsTheUnpreconditionedOne) {
  const std::vector<Case> cases = {{0.1, 4, false}, {0.0, 2, false}, {1.0, 3, false},
                                   {-1.0, 5, false}, {0.05, 8, true}};
  for (const Case& c : cases) {
    const Veltra::AnisoParam_t r = c.aniso();
    const std::unique_ptr<EODWF> E(eo(c.m, c.n5, r));
    const std::unique_ptr<UNDWF> U(un(c.m, c.n5, r));
    const Fields psi = randomFields(c.n5, 61);
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      Fields x, y;
      E->unprecLinOp(x, psi, isign);
      (*U)(y, psi, isign);
      EXPECT_LE(relDiff(x, y), 1e-14) << "m " << c.m << " N5 " << c.n5 << " isign " << isign;
    }
  }
}

TEST_F(DWFOperators, GaugeCovariance) {
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(811);
  const State moved = antiperiodicState(gaugetest::gaugeTransformed(u, g));
  Fields ga(kN5);
  for (int s = 0; s < kN5; ++s) ga[s] = gaugetest::gaugeTransformed(a[s], g);
  const EODWF E(state, real(kOverMass), real(0.2), kN5, Veltra::AnisoParam_t());
  const EODWF Eg(moved, real(kOverMass), real(0.2), kN5, Veltra::AnisoParam_t());
  const UNDWF U(state, real(kOverMass), real(0.2), kN5, Veltra::AnisoParam_t());
  const UNDWF Ug(moved, real(kOverMass), real(0.2), kN5, Veltra::AnisoParam_t());
  for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
    Fields x, xg, y, yg, s, sg;
    E.unprecLinOp(x, a, isign);
    Eg.unprecLinOp(xg, ga, isign);
    U(y, a, isign);
    Ug(yg, ga, isign);
    E(s, a, isign);
    Eg(sg, ga, isign);
    for (int k = 0; k < kN5; ++k) {
      x[k] = gaugetest::gaugeTransformed(x[k], g);
      y[k] = gaugetest::gaugeTransformed(y[k], g);
      s[k] = gaugetest::gaugeTransformed(s[k], g);
    }
    EXPECT_LE(relDiff(xg, x), 1e-13);
    EXPECT_LE(relDiff(yg, y), 1e-13);
    EXPECT_LE(relDiff(sg, s, ZAM::rb[1]), 1e-13);
  }
}

// Values of one process; every process count must give them to 1e-12.
TEST_F(DWFOperators, SameNumbersOnEveryProcessCount) {
  const std::unique_ptr<EODWF> E(eo(0.1));
  const std::unique_ptr<UNDWF> U(un(0.1));
  Fields x, y, z;
  (*E)(x, b, PLUS);
  E->unprecLinOp(y, b, MINUS);
  (*U)(z, b, PLUS);
  const Cd schur = inner(a, x, ZAM::rb[1]), full = inner(a, y), unprec = inner(a, z);
  const struct {
    const char* name;
    Cd got, want;
  } rows[] = {{"Schur complement", schur, Cd(547.58881265191758, 866.89279632224054)},
              {"full operator MINUS", full, Cd(60.547746106299201, 1505.9722826066125)},
              {"unpreconditioned", unprec, Cd(-108.9385944053912, 967.10801029829759)}};
  for (const auto& r : rows) {
    EXPECT_LE(relDist(r.got, r.want), 1e-12) << r.name << ": " << r.got;
  }
}

}  // namespace
