// The propagators of the NEF-type and overlap-domain-wall actions on a 4^3
// x 4 lattice, on 1, 2 and 4 processes: the free NEF propagator of every
// NEF-type action against the momentum-space solution of the
// five-dimensional block problem and NEF at b5 = 1, c5 = 0 against the
// domain-wall actions (the two forms of every action:
// test_nef_fermacts_array_w_forms.cc).
#include <gtest/gtest.h>

#include <tuple>

#include "actions/ferm/fermacts/kno_fermact_array_w.h"
#include "actions/ferm/fermacts/zolo_nef_fermacts_array_w.h"
#include "nef_fermacts_test_util.h"

namespace {

using namespace neftest;

// On unit links the four-dimensional NEF propagator of every NEF-type
// action, through the NEF driver, is the free propagator of the
// momentum-space block problem with the same per-slice coefficients.
TEST_F(DWF, FreeNefPropagatorEqualsMomentumSpace) {
  const double M5 = 1.8, m = 0.1;
  const std::vector<std::string> groups = {
      nefGroup("NEF", M5, m, 4, 1.5, 0.5),
      nefGroup("UNPRECONDITIONED_NEF", M5, m, 4, 1.5, 0.5),
      knoGroup(M5, m, 1.0, {1.2, 2.0, 1.6, 2.4}),
      zoloGroup("ZOLO_NEF", M5, m, 4, 1.5, 0.5, zolotarevApproximation(0.05, 1.5)),
      zoloGroup("UNPRECONDITIONED_ZOLO_NEF", M5, m, 4, 1.5, 0.5,
                zolotarevApproximation(0.05, 1.5)),
  };
  const std::vector<double> constant_b5(4, 1.5), constant_c5(4, 0.5);
  const LatticePropagator constant = freeNefPropagator(M5, m, constant_b5, constant_c5);
  ASSERT_GT(maxDiff(constant, ZAM::zero), 1e-2);
  for (const std::string& g : groups) {
    SCOPED_TRACE(g);
    auto S = action5D(g);
    std::vector<double> b5 = constant_b5, c5 = constant_c5;
    if (auto* kno = dynamic_cast<const Veltra::EvenOddPrecKNOFermActArray*>(&*S))
      std::tie(b5, c5) = coefficientsOf(*kno);
    if (auto* ze = dynamic_cast<const Veltra::EvenOddPrecZoloNEFFermActArray*>(&*S))
      std::tie(b5, c5) = coefficientsOf(*ze);
    if (auto* zu = dynamic_cast<const Veltra::UnprecZoloNEFFermActArray*>(&*S))
      std::tie(b5, c5) = coefficientsOf(*zu);
    const LatticePropagator ref =
        b5 == constant_b5 && c5 == constant_c5 ? constant : freeNefPropagator(M5, m, b5, c5);
    ZAM::XMLBufferWriter w;
    EXPECT_LE(maxDiff(dwfPropagator(*S, unit, 1e-12, w, true), ref), 1e-9);
  }
}

// With b5 = 1 and c5 = 0 the NEF actions are the Shamir domain-wall
// actions: one propagator from the NEF driver and from the domain-wall
// driver, and one through the four-dimensional solver.
TEST_F(DWF, NefAtUnitB5AndZeroC5IsDomainWall) {
  const double rsd = 1e-10;
  const std::pair<const char*, const char*> pairs[] = {{"NEF", "DWF"},
                                                       {"UNPRECONDITIONED_NEF", "UNPRECONDITIONED_DWF"}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.first);
    auto nef = action5D(nefGroup(p.first, 1.8, 0.1, 4, 1, 0));
    auto dwf = action5D(dwfGroup(p.second, 1.8, 0.1, 4));
    for (bool obsvP : {true, false}) {
      ZAM::XMLBufferWriter w1, w2;
      const LatticePropagator a = dwfPropagator(*nef, hot, rsd, w1, obsvP);
      const LatticePropagator b = dwfPropagator(*dwf, hot, rsd, w2, obsvP);
      ASSERT_GT(maxDiff(a, ZAM::zero), 1e-3);
      EXPECT_LE(maxDiff(a, b), 1e-7) << obsvP;
    }
  }
}

}  // namespace
