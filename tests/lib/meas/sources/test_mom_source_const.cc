// The momentum volume source made from its Source group through the
// factory, on a 4^3 x 8 lattice, on 1 and 4 processes: its plane waves.
#include <gtest/gtest.h>

#include "meas/sources/mom_source_const.h"
#include "source_test_util.h"

namespace {

using namespace sourcetest;

std::string mom(const std::string& m, int t_dir) {
  return "<Source><version>1</version><SourceType>MOMENTUM_VOLUME_SOURCE</SourceType><t_dir>" +
         std::to_string(t_dir) + "</t_dir><mom>" + m + "</mom></Source>";
}

// Column (c, s) holds f(x) on its diagonal entry and 0 elsewhere.
bool isDiagonal(const LatticePropagator& p,
                const std::function<std::complex<double>(const std::vector<int>&)>& f, double tol) {
  return everyWord(p, [&](const std::vector<int>& x, int k, double w) {
    const int im = k % 2, cc = (k / 2) % 3, cr = (k / 6) % 3, sc = (k / 18) % 4, sr = k / 72;
    if (cc != cr || sc != sr) return w == 0.0;
    const std::complex<double> z = f(x);
    return std::fabs(w - (im ? z.imag() : z.real())) <= tol;
  });
}

double wave(int n, int x, int L) { return std::cos(Veltra::twopi * n * x / L); }

TEST_F(Sources, MomentumSourcePlaneWaves) {
  LatticePropagator p;
  EXPECT_PRINTS("MomWall source\n", p = source(mom("0 0 0 0", 3), u));
  EXPECT_TRUE(isDiagonal(
      p, [](const std::vector<int>&) { return 1.0; }, 0.0));
  EXPECT_TRUE(isDiagonal(
      source(mom("1 0 0 0", 3), u),
      [](const std::vector<int>& x) {
        return (wave(1, x[0], 4) + wave(1, x[1], 4) + wave(1, x[2], 4)) / 3;
      },
      1e-15));
  EXPECT_TRUE(isDiagonal(
      source(mom("0 0 0 3", 3), u), [](const std::vector<int>& x) { return wave(3, x[3], 8); },
      1e-15));
  EXPECT_TRUE(isDiagonal(
      source(mom("2 0 1 0", 0), u),
      [](const std::vector<int>& x) {
        return wave(2, x[0], 4) * (wave(1, x[1], 4) + wave(1, x[2], 4) + wave(1, x[3], 8)) / 3;
      },
      1e-15));
  // Only the class of the spatial momentum matters.
  EXPECT_TRUE(sameBitsField(source(mom("1 1 0 0", 3), u), source(mom("0 -1 1 0", 3), u)));
}

}  // namespace
