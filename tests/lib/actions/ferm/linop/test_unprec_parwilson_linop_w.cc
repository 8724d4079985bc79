// The unpreconditioned parity-Wilson operator over both hopping terms, on
// 1, 2 and 4 processes: a constant field on unit links.
#include <gtest/gtest.h>

#include "wilson_linops_test_util.h"

namespace {

using namespace wilsonlinoptest;

// On unit links with a periodic BC a constant field c goes to
// Mass c + i H gamma5 c (the hopping term gives 8 c).
TYPED_TEST(Operators, ParityWilsonOnAConstantField) {
  const double mass = 0.35, H = -0.8;
  typename TestFixture::PUN M(periodicState(statestest::unitGauge()), real(mass), real(H));
  LatticeFermion c, chi, expect;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int k = 0; k < 12; ++k) {
      const Cd v(0.2 * k - 1, 0.5 - 0.1 * k);
      const int spin = k / 3;
      const Cd e = mass * v + Cd(0, H) * (spin < 2 ? 1.0 : -1.0) * v;
      words(c, i)[2 * k] = v.real();
      words(c, i)[2 * k + 1] = v.imag();
      words(expect, i)[2 * k] = e.real();
      words(expect, i)[2 * k + 1] = e.imag();
    }
  M(chi, c, PLUS);
  EXPECT_LE(maxDiff(chi, expect), 1e-14);
}

}  // namespace
