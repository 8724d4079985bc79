// The projected gamma traces of the building blocks against the literal
// field form, tr[B^dagger Gamma(i) F Gamma(g)] formed as whole-field
// products, inner product and momentum sums, for every g, with and without
// the time-reversal sign, on random propagators of a 4^3 x 8 lattice and
// momenta up to p^2 = 2 (1, 2 and 4 processes).
#include <gtest/gtest.h>

#include <cmath>

#include "meas/hadron/gamma_traces_w.h"
#include "smear_test_util.h"
#include "zam.h"

namespace {

TEST(ProjectedGammaTraces, EqualTheLiteralFieldForm) {
  gaugetest::ensureLayout(4, 4, 4, 8);
  const ZAM::LatticePropagator B = gaugetest::randomField<ZAM::LatticePropagator>(3);
  const ZAM::LatticePropagator F = gaugetest::randomField<ZAM::LatticePropagator>(4);
  const Veltra::SftMom phases(2, false, 3);
  const int nk = phases.numMomenta(), nt = phases.numTimeSlices();
  ASSERT_GT(nk, 1);
  for (int g : {0, 3, 7, 8, 14, 15}) {
    for (bool reversed : {false, true}) {
      const std::vector<double> fast = Veltra::projectedGammaTraces(B, F, g, phases, reversed);
      ASSERT_EQ(fast.size(), 2u * 16 * nk * nt);
      double worst = 0, scale = 0;
      for (int i = 0; i < 16; ++i) {
        ZAM::LatticePropagator Fi = ZAM::Gamma(i) * F * ZAM::Gamma(g);
        if (reversed && i <= 7) Fi = -Fi;
        const ZAM::LatticeComplex C = ZAM::localInnerProduct(B, Fi);
        const ZAM::multi2d<ZAM::Complex> S = phases.sft(C);
        for (int k = 0; k < nk; ++k)
          for (int t = 0; t < nt; ++t) {
            const auto& z = S(k, t).elem().elem().elem();
            const double* w = &fast[2 * ((static_cast<size_t>(i) * nk + k) * nt + t)];
            worst = std::max(worst, std::hypot(w[0] - z.real(), w[1] - z.imag()));
            scale = std::max(scale, std::hypot(z.real(), z.imag()));
          }
      }
      EXPECT_LT(worst, 1e-13 * scale) << "g " << g << " reversed " << reversed;
    }
  }
}

}  // namespace
