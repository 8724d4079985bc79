// The left derivatives and the records of the derivative meson sequential
// sources, on a 4^3 x 8 lattice, on 1, 2 and 4 processes: plane waves on
// unit links take their known factors, on random links every result is the
// product of the links along its paths written out site by site, the
// derivatives are gauge covariant and have the adjoints a forward and a
// backward difference give, length 0 and the sign of the length, and the
// records' XML. The fatal paths are cases of probes/deriv_seqsrc_probe.cc.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "deriv_seqsrc_test_util.h"
#include "meas/hadron/deriv_meson_seqsrc_base_w.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace derivseqtest;
using ZAM::LatticePropagator;
namespace Env = Veltra::DerivMesonSeqSourceEnv;

namespace {

class DerivSeqSrcBase : public ::testing::Test {
 protected:
  void SetUp() override { gaugetest::ensureLayout(4, 4, 4, 8); }
};

Gauge unitLinks() {
  Gauge one(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) one[mu] = 1.0;
  return one;
}

double momentum(int mu, int k) { return 2 * M_PI * k / ZAM::Layout::lattSize()[mu]; }

// exp(i p.x) M at every site, p_mu = 2 pi k_mu / L_mu, M one random matrix.
PropAll planeWave(const int* k) {
  std::mt19937_64 g(7);
  std::normal_distribution<double> n(0.0, 1.0);
  Dense12 M;
  for (auto& row : M)
    for (Cd& z : row) z = Cd(n(g), n(g));
  PropAll F(static_cast<size_t>(ZAM::Layout::vol()));
  for (int lex = 0; lex < ZAM::Layout::vol(); ++lex) {
    int x[4];
    gaugetest::coordsOfLex(lex, x);
    double phase = 0;
    for (int mu = 0; mu < 4; ++mu) phase += momentum(mu, k[mu]) * x[mu];
    F[lex] = seqsourcetest::scaled(std::polar(1.0, phase), M);
  }
  return F;
}

// On unit links a displacement of a plane wave by l steps multiplies it by
// exp(i p l), the left difference by exp(-i p l) - exp(i p l) = -2i sin(p
// l); the two left differences commute, so B vanishes and D is twice their
// product. Lengths beyond the extent wrap around.
TEST_F(DerivSeqSrcBase, PlaneWavesOnUnitLinksTakeTheirFactors) {
  const int k[4] = {1, 3, 1, 3};
  const PropAll wave = planeWave(k);
  const LatticePropagator F = fieldOf(wave);
  const Gauge one = unitLinks();
  const double tol = 1e-13 * maxAbs(wave);
  for (int mu = 0; mu < 4; ++mu)
    for (int l : {1, -3, 5, 9}) {
      const double pl = momentum(mu, k[mu]) * l;
      EXPECT_LE(maxDiffTo(Env::displacement(one, F, l, mu), scaled(std::polar(1.0, pl), wave)), tol)
          << mu << " " << l;
      EXPECT_LE(maxDiffTo(Env::leftNabla(F, one, mu, l), scaled(Cd(0, -2 * std::sin(pl)), wave)),
                tol)
          << mu << " " << l;
    }
  for (int mu = 0; mu < 3; ++mu)
    for (int l : {1, -3, 5}) {
      const int i = (mu + 1) % 3, j = (mu + 2) % 3;
      const double si = std::sin(momentum(i, k[i]) * l), sj = std::sin(momentum(j, k[j]) * l);
      EXPECT_LE(maxDiffTo(Env::leftD(F, one, mu, l), scaled(-8 * si * sj, wave)), 8 * tol)
          << mu << " " << l;
      EXPECT_LE(maxDiffTo(Env::leftB(F, one, mu, l), scaled(0, wave)), 8 * tol) << mu << " " << l;
    }
}

// On random links: each displacement is the product of the links along
// its path, each derivative the differences of such products, every site
// assembled from the gathered links and field.
TEST_F(DerivSeqSrcBase, DerivativesAreLinkProductsAlongTheirPaths) {
  const Gauge u = gaugetest::gaugeFrom(61, gaugetest::randomSU3);
  const LatticePropagator F = gaugetest::randomField<LatticePropagator>(62);
  const LinksAll U = gatherLinks(u);
  const PropAll Fall = seqsourcetest::gather(F);
  for (int mu = 0; mu < 4; ++mu)
    for (int l : {1, -1, 2, -3, 5}) {
      EXPECT_LE(relDiffTo(Env::displacement(u, F, l, mu), displaced(U, Fall, l, mu)), 1e-13)
          << mu << " " << l;
      EXPECT_LE(relDiffTo(Env::leftNabla(F, u, mu, l), nabla(U, Fall, mu, l)), 1e-13)
          << mu << " " << l;
    }
  for (int mu = 0; mu < 3; ++mu)
    for (int l : {1, -2}) {
      EXPECT_LE(relDiffTo(Env::leftB(F, u, mu, l), secondB(U, Fall, mu, l)), 1e-13)
          << mu << " " << l;
      EXPECT_LE(relDiffTo(Env::leftD(F, u, mu, l), secondD(U, Fall, mu, l)), 1e-13)
          << mu << " " << l;
    }
}

typedef std::function<LatticePropagator(const LatticePropagator&, const Gauge&, int mu)> Op;
struct NamedOp {
  const char* name;
  Op op;
  int directions;  // the op takes mu = 0 .. directions - 1
};
const std::vector<NamedOp>& operators() {
  static const std::vector<NamedOp> ops = {
      {"displacement 2",
       [](const LatticePropagator& F, const Gauge& u, int mu) {
         return Env::displacement(u, F, 2, mu);
       },
       4},
      {"leftNabla 1",
       [](const LatticePropagator& F, const Gauge& u, int mu) {
         return Env::leftNabla(F, u, mu, 1);
       },
       4},
      {"leftB -1",
       [](const LatticePropagator& F, const Gauge& u, int mu) { return Env::leftB(F, u, mu, -1); },
       3},
      {"leftD 2",
       [](const LatticePropagator& F, const Gauge& u, int mu) { return Env::leftD(F, u, mu, 2); },
       3},
  };
  return ops;
}

// op[u^g](g F) = g op[u](F) for g(x) a random SU(3) matrix at every site.
TEST_F(DerivSeqSrcBase, DerivativesAreGaugeCovariant) {
  const Gauge u = gaugetest::gaugeFrom(63, gaugetest::randomSU3);
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(64);
  const Gauge ug = gaugetest::gaugeTransformed(u, g);
  const LatticePropagator F = gaugetest::randomField<LatticePropagator>(65);
  const LatticePropagator gF = gaugetest::gaugeTransformed(F, g);
  for (const NamedOp& o : operators())
    for (int mu = 0; mu < o.directions; ++mu)
      EXPECT_LE(
          gaugetest::relDiff(o.op(gF, ug, mu), gaugetest::gaugeTransformed(o.op(F, u, mu), g)),
          1e-12)
          << o.name << " " << mu;
}

// With unitary links the displacement by l has the displacement by -l as
// its adjoint, so the left difference N is antihermitian, B = sum eps N N
// antihermitian and D = sum s N N hermitian: <x, O y> = sign <O x, y>.
TEST_F(DerivSeqSrcBase, AdjointsOfTheDerivatives) {
  const Gauge u = gaugetest::gaugeFrom(66, gaugetest::randomSU3);
  const LatticePropagator x = gaugetest::randomField<LatticePropagator>(67);
  const LatticePropagator y = gaugetest::randomField<LatticePropagator>(68);
  for (int mu = 0; mu < 4; ++mu) {
    const std::complex<double> a = gaugetest::globalInner(x, Env::displacement(u, y, 3, mu));
    const std::complex<double> b = gaugetest::globalInner(Env::displacement(u, x, -3, mu), y);
    EXPECT_LE(std::abs(a - b), 1e-12 * std::abs(a)) << mu;
  }
  struct Case {
    const char* name;
    Op op;
    int directions;
    double sign;
  };
  const std::vector<Case> cases = {{"N", operators()[1].op, 4, -1},
                                   {"B", operators()[2].op, 3, -1},
                                   {"D", operators()[3].op, 3, +1}};
  for (const Case& c : cases)
    for (int mu = 0; mu < c.directions; ++mu) {
      const std::complex<double> a = gaugetest::globalInner(x, c.op(y, u, mu));
      const std::complex<double> b = gaugetest::globalInner(c.op(x, u, mu), y);
      EXPECT_LE(std::abs(a - c.sign * b), 1e-12 * std::abs(a)) << c.name << " " << mu;
    }
}

// Length 0 leaves chi as it is and makes every derivative zero; the
// opposite length negates the first derivative exactly and leaves the
// second ones as they are, to the bit.
TEST_F(DerivSeqSrcBase, LengthZeroAndTheSignOfTheLength) {
  const Gauge u = gaugetest::gaugeFrom(69, gaugetest::randomSU3);
  const LatticePropagator F = gaugetest::randomField<LatticePropagator>(70);
  EXPECT_TRUE(gaugetest::sameBitsField(Env::displacement(u, F, 0, 2), F));
  const LatticePropagator zero = ZAM::zero;
  for (int mu = 0; mu < 3; ++mu) {
    EXPECT_EQ(gaugetest::maxWord(Env::leftNabla(F, u, mu, 0)), 0.0) << mu;
    EXPECT_EQ(gaugetest::maxWord(Env::leftB(F, u, mu, 0)), 0.0) << mu;
    EXPECT_EQ(gaugetest::maxWord(Env::leftD(F, u, mu, 0)), 0.0) << mu;
    const LatticePropagator negated = -Env::leftNabla(F, u, mu, -2);
    EXPECT_TRUE(gaugetest::sameBitsField(Env::leftNabla(F, u, mu, 2), negated)) << mu;
    EXPECT_TRUE(gaugetest::sameBitsField(Env::leftB(F, u, mu, 2), Env::leftB(F, u, mu, -2))) << mu;
    EXPECT_TRUE(gaugetest::sameBitsField(Env::leftD(F, u, mu, 2), Env::leftD(F, u, mu, -2))) << mu;
  }
  ZAM::multi1d<LatticePropagator> one(1);
  one[0] = F;
  Env::check1Args("MesPionA0xNablaT1SeqSrc", one);  // one propagator passes
}

template <class R>
R readFrom(const std::string& text) {
  std::istringstream is(text);
  ZAM::XMLReader xml(is);
  return Veltra::readRecord<R>(xml, "/SeqSource");
}
template <class R>
std::string written(const R& r) {
  ZAM::XMLBufferWriter out;
  Env::write(out, "SeqSource", r);
  return out.printCurrentContext();
}

// Every element is read in its place and written back in the same order;
// Params reads no deriv_dir, and a missing element is the reader's text.
TEST_F(DerivSeqSrcBase, RecordsReadAndWriteTheirElements) {
  const std::string body =
      "<deriv_length>-2</deriv_length><j_decay>3</j_decay><t_sink>5</t_sink>"
      "<sink_mom>1 0 -1</sink_mom></SeqSource>";
  const std::string head =
      "<SeqSource><SeqSourceType>PION-A0xNABLA_T1</SeqSourceType>"
      "<version>1</version><deriv_dir>2</deriv_dir>";
  const Env::ParamsDir d = readFrom<Env::ParamsDir>(head + body);
  EXPECT_EQ(d.deriv_dir, 2);
  EXPECT_EQ(d.deriv_length, -2);
  EXPECT_EQ(d.j_decay, 3);
  EXPECT_EQ(d.t_sink, 5);
  ASSERT_EQ(d.sink_mom.size(), 3);
  EXPECT_EQ(d.sink_mom[0], 1);
  EXPECT_EQ(d.sink_mom[2], -1);
  const Env::Params p = readFrom<Env::Params>(head + body);
  EXPECT_EQ(p.deriv_length, -2);
  EXPECT_EQ(p.t_sink, 5);
  const std::string tail =
      "  <deriv_length>-2</deriv_length>\n  <j_decay>3</j_decay>\n  <t_sink>5</t_sink>\n"
      "  <sink_mom>1 0 -1</sink_mom>\n</SeqSource>";
  const std::string wd = written(d), wp = written(p);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(wd, "\n<SeqSource>\n  <version>1</version>\n  <deriv_dir>2</deriv_dir>\n" + tail);
    EXPECT_EQ(wp, "\n<SeqSource>\n  <version>1</version>\n" + tail);
  }
  EXPECT_THROW(readFrom<Env::ParamsDir>("<SeqSource><version>1</version>" + body), std::string);
  EXPECT_THROW(readFrom<Env::Params>(head + "</SeqSource>"), std::string);

  const Env::ParamsDir fresh;
  EXPECT_EQ(fresh.deriv_dir, -1);
  EXPECT_EQ(fresh.deriv_length, 0);
  EXPECT_EQ(fresh.sink_mom.size(), 3);
  EXPECT_EQ(fresh.t_sink, -1);
  EXPECT_EQ(fresh.j_decay, -1);
}

}  // namespace
