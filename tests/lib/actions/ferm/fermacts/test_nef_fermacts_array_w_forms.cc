// The two forms of the NEF-type and overlap-domain-wall actions on a 4^3 x
// 4 lattice, on 1, 2 and 4 processes: on a random field the even-odd and
// the unpreconditioned form of every action give one propagator, every
// column's reported true residual within 10 RsdCG of its source.
#include <gtest/gtest.h>

#include "nef_fermacts_test_util.h"
#include "util/ferm/transf.h"

namespace {

using namespace neftest;

// On a random field the even-odd and the unpreconditioned form of every
// action give one propagator to the solver's tolerance, every column's
// true five-dimensional residual within 10 RsdCG of its source: OVDWF through its
// four-dimensional solver, the NEF-type actions through the NEF driver,
// whose sources carry each form's D-minus factor (KNO, which has no key of
// its own for its unpreconditioned form, against its unprecLinOp).
TEST_F(DWF, EvenOddAndUnpreconditionedFormsGiveOnePropagator) {
  const double rsd = 1e-9;
  const std::string zolo = zolotarevApproximation(0.05, 1.5);
  const std::pair<std::string, std::string> pairs[] = {
      {dwfGroup("OVDWF", 1.6, 0.1, 4), dwfGroup("UNPRECONDITIONED_OVDWF", 1.6, 0.1, 4)},
      {nefGroup("NEF", 1.8, 0.1, 4, 1.5, 0.5), nefGroup("UNPRECONDITIONED_NEF", 1.8, 0.1, 4, 1.5, 0.5)},
      {zoloGroup("ZOLO_NEF", 1.8, 0.1, 4, 1.5, 0.5, zolo),
       zoloGroup("UNPRECONDITIONED_ZOLO_NEF", 1.8, 0.1, 4, 1.5, 0.5, zolo)},
      {knoGroup(1.8, 0.1, 1.0, {1.2, 2.0, 1.6, 2.4}), ""},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.first);
    auto eo = action5D(p.first);
    ZAM::XMLBufferWriter w1, w2;
    const LatticePropagator a = dwfPropagator(*eo, hot, rsd, w1);
    LatticePropagator b;
    if (p.second.empty()) {
      b = nefDriver(UnprecFormOf(eo), hot, rsd, w2);
    } else {
      b = dwfPropagator(*action5D(p.second), hot, rsd, w2);
    }
    ASSERT_GT(maxDiff(a, ZAM::zero), 1e-3);
    EXPECT_LE(maxDiff(a, b), 1e-6);
    // The reported true residual |chi5 - M psi5| of every column within
    // 10 RsdCG |chi5|, chi5 the column's five-dimensional source: the
    // Pauli-Villars operator on (P- x, 0, .., P+ x) for the four-dimensional
    // solver, D-minus of (P+ x, 0, .., P- x) for the NEF driver.
    const bool ovdwf = p.first.find("OVDWF") != std::string::npos;
    const State st = stateOf(*eo, hot);
    Veltra::Handle<const ArrayOp> PV;
    if (ovdwf) PV = Veltra::Handle<const ArrayOp>(action5D(p.second)->linOpPV(st));
    for (ZAM::XMLBufferWriter* w : {&w1, &w2}) {
      std::istringstream is(w->str());
      ZAM::XMLReader xml(is);
      const std::string group = ovdwf ? "/root/QuarkProp4/Qprop" : "/root/DWF_QuarkProp4/Qprop";
      ASSERT_EQ(xml.count(group), 12);
      for (int k = 0; k < 12; ++k) {
        LatticeFermion x;
        Veltra::PropToFerm(pointSource(), x, k / 4, k % 4);
        Fields chi(4);
        chi = ZAM::zero;
        if (ovdwf) {
          Fields u5(4);
          u5 = ZAM::zero;
          u5[0] = ZAM::chiralProjectMinus(x);
          u5[3] = ZAM::chiralProjectPlus(x);
          (*PV)(chi, u5, PLUS);
        } else {
          const auto& base = dynamic_cast<const Veltra::EvenOddPrecDWFermActBaseArray&>(*eo);
          const LatticeFermion plus = ZAM::chiralProjectPlus(x), minus = ZAM::chiralProjectMinus(x);
          statestest::coutOf([&] {
            base.Dminus(chi[0], plus, st, PLUS, 0);
            base.Dminus(chi[3], minus, st, PLUS, 3);
          });
        }
        double r = 1;
        ZAM::read(xml, group + "[" + std::to_string(k + 1) + "]/resid", r);
        EXPECT_LE(r, 10 * rsd * std::sqrt(toDouble(ZAM::norm2(chi, ZAM::all)))) << k;
      }
    }
  }
}

}  // namespace
