// The residual-mass correlators on a 4^3 x 4 lattice, on 1, 2 and 4
// processes: on unit links the domain-wall action's residual mass, the
// ratio of the summed Delta-L correlator to the summed pseudoscalar one,
// falls at least fivefold with each doubling of N5 (4, 8, 16; OverMass
// 1.8), and the correlators start at the source slice and sum to the norms
// of S and Delta S.
#include <gtest/gtest.h>

#include "dwf_fermacts_test_util.h"
#include "meas/hadron/mres_w.h"

namespace {

using namespace dwftest;

// The propagator S of a point source with the action of N5 slices (mass
// 0.1) through the domain-wall driver, the one MRES reads in a run, and
// Delta-L applied to its columns.
struct Solved {
  LatticePropagator S, DS;
};
Solved solved(const statestest::Gauge& u, int n5) {
  auto A = action5D(dwfGroup("DWF", 1.8, 0.1, n5));
  ZAM::XMLBufferWriter w;
  Solved r;
  r.S = dwfPropagator(*A, u, 1e-10, w, true);
  const State state(A->createState(u));
  Veltra::Handle<const LinOp> Delta(A->DeltaLs(state, invertParam(cgGroup(1e-12, 2000))));
  statestest::coutOf([&] { Veltra::applyToColumns(*Delta, r.S, r.DS); });
  return r;
}

Veltra::MresCorrelators correlators(const Solved& r, int t0) {
  return Veltra::mresCorrelators(r.S, r.DS, Veltra::SftMom(0, true, 3), t0);
}

// sum_t delta / sum_t pseudo.
double residualMass(const Veltra::MresCorrelators& c) {
  double num = 0, den = 0;
  for (int t = 0; t < c.pseudo.size(); ++t) {
    num += toDouble(c.delta[t]);
    den += toDouble(c.pseudo[t]);
  }
  return num / den;
}

TEST_F(DWF, ResidualMassFallsWithN5) {
  const double m4 = residualMass(correlators(solved(unit, 4), 0));
  const double m8 = residualMass(correlators(solved(unit, 8), 0));
  const double m16 = residualMass(correlators(solved(unit, 16), 0));
  // On this lattice the free value at N5 = 8 is 4.0e-4 (its lowest
  // momenta are large; 3.1e-3 on 4^3 x 8).
  EXPECT_GT(m8, 1e-4);
  EXPECT_LT(m8, 1e-2);
  EXPECT_GE(std::abs(m4), 5 * std::abs(m8)) << m4 << " " << m8;
  EXPECT_GE(std::abs(m8), 5 * std::abs(m16)) << m8 << " " << m16;
}

// The correlators from the source slice on: entry 0 is slice t0; pseudo is
// the time-slice norm of the propagator, delta_sq that of Delta S.
TEST_F(DWF, CorrelatorsStartAtTheSourceSlice) {
  const Solved r = solved(unit, 4);
  const Veltra::MresCorrelators c0 = correlators(r, 0), c3 = correlators(r, 3);
  const int L = c0.pseudo.size();
  ASSERT_EQ(L, 4);
  for (int t = 0; t < L; ++t) {
    EXPECT_EQ(toDouble(c3.pseudo[(t - 3 + L) % L]), toDouble(c0.pseudo[t]));
    EXPECT_EQ(toDouble(c3.delta[(t - 3 + L) % L]), toDouble(c0.delta[t]));
    EXPECT_EQ(toDouble(c3.delta_sq[(t - 3 + L) % L]), toDouble(c0.delta_sq[t]));
  }
  double total = 0, dtotal = 0;
  for (int t = 0; t < L; ++t) {
    total += toDouble(c0.pseudo[t]);
    dtotal += toDouble(c0.delta_sq[t]);
  }
  EXPECT_NEAR(total, toDouble(ZAM::norm2(r.S)), 1e-12 * total);
  EXPECT_NEAR(dtotal, toDouble(ZAM::norm2(r.DS)), 1e-12 * dtotal);
}

}  // namespace
