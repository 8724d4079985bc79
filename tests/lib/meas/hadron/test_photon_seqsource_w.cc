// The photon sequential sources on a 4^3 x 8 lattice: both keys against the
// photon's current times its plane wave on the window, assembled site by
// site from the gathered propagator and links; omega of Q_sq = -1 at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "meas/hadron/hadron_seqsource_aggregate.h"
#include "reference_dslash_test_util.h"
#include "seqsource_test_util.h"
#include "zam.h"

namespace {

using namespace seqsourcetest;
using ZAM::LatticePropagator;

// GoogleTest builds a fresh fixture for each test, so registerAll runs before every test body and
// has to tolerate being called again in the same process.
class PhotonSeqSourceTest : public ::testing::Test, public linoptest::Lattice {
 protected:
  PhotonSeqSourceTest() { Veltra::HadronSeqSourceEnv::registerAll(); }
};

// One source to build. The window t_first to t_last includes both ends, and t_first > t_last means
// an empty window. mom lists the three directions other than j_decay in ascending order. Q_sq must
// not exceed c_sq / xi^2 times p^2, or omega becomes NaN.
struct Photon {
  const char* key;
  int j_decay, pol_dir;
  std::array<int, 3> mom;
  double Q_sq, c_sq, xi;
  int t_first, t_last;
};

// The stream prints six significant digits, which is exact for the short decimals used here. A
// case with more digits would give the source a rounded value while the reference keeps the full
// one.
std::string body(const Photon& c) {
  std::ostringstream s;
  s << "<version>1</version><Q_sq>" << c.Q_sq << "</Q_sq><c_sq>" << c.c_sq << "</c_sq><xi>" << c.xi
    << "</xi><pol_dir>" << c.pol_dir << "</pol_dir><j_decay>" << c.j_decay << "</j_decay><sink_mom>"
    << c.mom[0] << " " << c.mom[1] << " " << c.mom[2] << "</sink_mom><t_sink_start>" << c.t_first
    << "</t_sink_start><t_sink_end>" << c.t_last << "</t_sink_end>";
  return s.str();
}

// The momentum of each direction, 2 pi n / L (0 along j_decay).
std::array<double, 4> momentum(const Photon& c) {
  std::array<double, 4> p{};
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  // k advances only on directions that take a momentum. With j_decay 0 and mom (0, 0, 1), the 1
  // lands on direction 3, giving 2 pi / 8 there.
  for (int mu = 0, k = 0; mu < 4; ++mu)
    if (mu != c.j_decay) p[mu] = 2 * M_PI * c.mom[k++] / L[mu];
  return p;
}

// The link acts on colour alone, so it is repeated in four diagonal blocks, one per spin, under
// the index 3 * spin + colour.
Dense12 linkDense(const gaugetest::M3& m) {
  Dense12 d = zero12();
  for (int s = 0; s < 4; ++s)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        d[3 * s + a][3 * s + b] = Cd(double(m(a, b).real()), double(m(a, b).imag()));
  return d;
}

TEST_F(PhotonSeqSourceTest, BothKeysGiveTheirCurrentTimesThePlaneWaveOnTheWindow) {
  const LatticePropagator q = hadrontest::randomProp(331);
  const auto u = gaugetest::gaugeFrom(332, gaugetest::randomSU3);
  const std::vector<Dense12> qAll = gather(q);
  const Dense12 g5 = gammaDense12(15), one = gammaDense12(0);
  // The window 5 to 4 must give zero everywhere, and 3 to 3 a single slice. Each key is also run
  // with j_decay 0, where the decay direction has 4 slices and direction 3 carries momentum.
  const Photon cases[] = {
      {"PION-PHOTON", 3, 0, {{0, 0, 0}}, 0, 1, 1, 2, 5},
      {"PION-PHOTON", 3, 2, {{1, 0, -1}}, -0.3, 1.1, 1.2, 0, 7},
      {"PION-PHOTON", 0, 3, {{0, 1, 0}}, -1, 1, 1, 1, 2},
      {"PION-PHOTON", 3, 1, {{0, 0, 0}}, 0, 1, 1, 5, 4},
      {"PION-POINT_SPLIT_PHOTON", 3, 3, {{1, 0, 0}}, -0.5, 0.9, 1.1, 1, 6},
      {"PION-POINT_SPLIT_PHOTON", 3, 1, {{0, 2, 0}}, -0.2, 1, 1, 0, 7},
      {"PION-POINT_SPLIT_PHOTON", 3, 0, {{0, 1, 1}}, 0, 1, 1, 3, 3},
      {"PION-POINT_SPLIT_PHOTON", 0, 3, {{0, 0, 1}}, -0.7, 1, 1.3, 0, 2},
      {"PION-POINT_SPLIT_PHOTON", 0, 0, {{1, 1, 0}}, -0.1, 1, 1, 2, 3},
  };
  const auto h = headers({forwardHeader("0 0 0 0")});
  const auto p = props({&q});
  for (const Photon& c : cases) {
    const int mu = c.pol_dir;
    const std::vector<gaugetest::M3> uAll = gaugetest::gatherAll(u[mu]);
    const std::array<double, 4> pm = momentum(c);
    double p2 = 0;
    for (double x : pm) p2 += x * x;
    // For the second case p^2 = pi^2 / 2, so omega = sqrt(1.1 / 1.44 * 4.935 + 0.3), about 2.017.
    const double omega = std::sqrt(c.c_sq / (c.xi * c.xi) * p2 - c.Q_sq);
    // F at coordinates x, which may lie one step outside the lattice.
    auto F = [&](const int* x) {
      double phi = 0;
      for (int nu = 0; nu < 4; ++nu) phi += pm[nu] * x[nu];
      return std::polar(std::exp(omega * x[c.j_decay]), phi);
    };
    // Gamma indices are bit masks with one bit per direction, so pol_dir 2 selects Gamma(4).
    const Dense12 G = gammaDense12(1 << mu);
    const Dense12 Pminus = scaled(0.5, one + scaled(-1, G)), Pplus = scaled(0.5, one + G);
    const LatticePropagator got = (*makeSeqSource(c.key, body(c)))(u, h, p);
    const double d = maxDiffTo(got, [&](int lex, const int* x) {
      if (x[c.j_decay] < c.t_first || x[c.j_decay] > c.t_last) return zero12();
      // F multiplies outside the daggers, so its phase is not conjugated.
      if (std::string(c.key) == "PION-PHOTON")
        return scaled(F(x), g5 * dag(dag(qAll[lex]) * g5 * G) * g5);
      int up[4] = {x[0], x[1], x[2], x[3]}, down[4] = {x[0], x[1], x[2], x[3]};
      ++up[mu];
      --down[mu];
      const int lexUp = gaugetest::lexOf(up), lexDown = gaugetest::lexOf(down);
      // Each hop takes F at the site where its link begins: x for the forward hop, x - mu for the
      // backward one. F receives the unwrapped coordinates because exp(omega t) is not periodic.
      const Dense12 forward = scaled(F(x), Pminus * linkDense(uAll[lex]) * qAll[lexUp]);
      const Dense12 backward =
          scaled(F(down), Pplus * dag(linkDense(uAll[lexDown])) * qAll[lexDown]);
      return (forward + scaled(-1, backward)) * g5;
    });
    // The weight grows as exp(omega t): the tolerance is relative to it.
    EXPECT_LT(d, 1e-12 * std::exp(omega * std::max(c.t_last, 0))) << c.key << " j_decay " << c.j_decay << " pol_dir " << mu;
  }
}

TEST_F(PhotonSeqSourceTest, VirtualityMinusOneAtRestGivesOmegaOne) {
  const LatticePropagator q = hadrontest::randomProp(333);
  // The links are left unset, since the PION-PHOTON current contains none.
  const ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  // With p = 0 and Q_sq = -1, omega = sqrt(0 + 1) = 1.
  const Photon c = {"PION-PHOTON", 3, 2, {{0, 0, 0}}, -1, 1, 1, 0, 7};
  LatticePropagator got;
  const std::string out = record_header_test::printed([&] {
    got = (*makeSeqSource(c.key, body(c)))(u, headers({forwardHeader("0 0 0 0")}), props({&q}));
  });
  EXPECT_NE(out.find("Photon sequential source \noperator(): omega= 1\n"), std::string::npos)
      << out;
  // Slice t carries e^t times the slice-0 current.
  const std::vector<Dense12> qAll = gather(q);
  const Dense12 g5 = gammaDense12(15), G = gammaDense12(4);
  const double d = maxDiffTo(got, [&](int lex, const int* x) {
    return scaled(std::exp(double(x[3])), g5 * dag(dag(qAll[lex]) * g5 * G) * g5);
  });
  // The bound is absolute, although the weight reaches e^7, about 1097, on the last slice.
  EXPECT_LT(d, 1e-11);
}

}  // namespace
