// The 29 derivative meson sequential sources on a 4^3 x 8 lattice, on 1, 2
// and 4 processes: every key and direction against its operator assembled
// site by site from the gathered links and propagator (the derivatives of q
// with the links from the left, daggered, the gamma sum and prefix from the
// left, the projection onto the sink slice with the plane wave), gauge
// covariance, length 0, the sign of the length, the two keys that agree,
// and the registration. The fatal paths are cases of
// probes/deriv_seqsrc_probe.cc.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "deriv_seqsrc_test_util.h"
#include "deriv_tensor_test_util.h"
#include "meas/hadron/deriv_meson_seqsrc_w.h"
#include "meas/hadron/hadron_seqsource_aggregate.h"
#include "zam.h"

using namespace derivseqtest;
using seqsourcetest::gammaDense12;
using ZAM::LatticePropagator;
namespace Env = Veltra::DerivMesonSeqSourceEnv;

namespace {

class DerivMesonSeqSources : public ::testing::Test {
 protected:
  void SetUp() override {
    gaugetest::ensureLayout(4, 4, 4, 8);
    Veltra::HadronSeqSourceEnv::registerAll();
  }
};

// A kind: its sum (single: X_d; delta: sum_i Gamma(2^i) X_i; eps, s, E:
// the tensor sum), its derivative X (N, B or D) and its outer factor.
enum Prefix { None, G15, G8, G8G15 };
struct Kind {
  const char* key;
  const char* sum;
  char deriv;
  Prefix prefix;
};
const std::vector<Kind> kKinds = {
    {"PION-PIONxNABLA_T2", "single", 'N', G15},
    {"PION-A0xNABLA_T1", "single", 'N', None},
    {"PION-A0_2xNABLA_T1", "single", 'N', G8},
    {"PION-RHOxNABLA_A1", "delta", 'N', None},
    {"PION-RHOxNABLA_T1", "eps", 'N', None},
    {"PION-RHOxNABLA_T2", "s", 'N', None},
    {"PION-A1xNABLA_A1", "delta", 'N', G15},
    {"PION-A1xNABLA_T2", "s", 'N', G15},
    {"PION-A1xNABLA_E", "E", 'N', G15},
    {"PION-B1xNABLA_T1", "eps", 'D', G8G15},
    {"PION-A0_2xD_T2", "single", 'D', G8},
    {"PION-A1xD_A2", "delta", 'D', G15},
    {"PION-A1xD_E", "E", 'D', G15},
    {"PION-A1xD_T1", "s", 'D', G15},
    {"PION-A1xD_T2", "eps", 'D', G15},
    {"PION-B1xD_A2", "delta", 'D', G8G15},
    {"PION-B1xD_E", "E", 'D', G8G15},
    {"PION-B1xD_T1", "s", 'D', G8G15},
    {"PION-B1xD_T2", "eps", 'D', G8G15},
    {"PION-RHOxD_A2", "delta", 'D', None},
    {"PION-RHOxD_T1", "s", 'D', None},
    {"PION-RHOxD_T2", "eps", 'D', None},
    {"PION-PIONxD_T2", "single", 'D', G8G15},
    {"PION-PIONxB_T1", "single", 'B', G15},
    {"PION-RHOxB_T1", "eps", 'B', None},
    {"PION-RHOxB_T2", "s", 'B', None},
    {"PION-A1xB_A1", "delta", 'B', G15},
    {"PION-A1xB_T1", "eps", 'B', G15},
    {"PION-A1xB_T2", "s", 'B', G15},
};

using derivtensortest::Term;
const auto& kTerms = derivtensortest::tensorTerms();

bool hasDirection(const Kind& k) { return std::string(k.sum) != "delta"; }

// The directions a kind takes: 0..3 for the single first derivatives,
// 0..1 for E, 0..2 otherwise; none (-1) for the delta sums.
std::vector<int> directions(const Kind& k) {
  const std::string sum = k.sum;
  if (sum == "delta") return {-1};
  if (sum == "single" && k.deriv == 'N') return {0, 1, 2, 3};
  if (sum == "E") return {0, 1};
  return {0, 1, 2};
}

// The derivatives at the sink, written out, each made once: the links
// multiply the sink (row) colour of q from the left, then the whole is
// daggered, X(q)^dagger; the gammas of a kind then multiply it from the
// left, on the row spin of Q = adj(q).
class Reference {
 public:
  Reference(const LinksAll& U, const PropAll& q, int l) : U_(U), q_(q), l_(l) {}
  const PropAll& X(char deriv, int mu) {
    PropAll& x = made_[std::string(1, deriv) + std::to_string(mu)];
    if (x.empty()) {
      x = deriv == 'N'   ? nabla(U_, q_, mu, l_)
          : deriv == 'B' ? secondB(U_, q_, mu, l_)
                         : secondD(U_, q_, mu, l_);
      for (Dense12& m : x) m = seqsourcetest::dag(m);
    }
    return x;
  }

 private:
  const LinksAll& U_;
  const PropAll& q_;
  int l_;
  std::map<std::string, PropAll> made_;
};

// The unprojected source of kind k with direction d at site lex.
Dense12 unprojected(const Kind& k, int d, Reference& ref, int lex) {
  const std::string sum = k.sum;
  Dense12 S = seqsourcetest::zero12();
  if (sum == "single") S = ref.X(k.deriv, d)[lex];
  if (sum == "delta")
    for (int i = 0; i < 3; ++i) S = S + gammaDense12(1 << i) * ref.X(k.deriv, i)[lex];
  if (kTerms.count(sum))
    for (const Term& t : kTerms.at(sum)[d])
      S = S + seqsourcetest::scaled(t.sign, gammaDense12(t.gamma) * ref.X(k.deriv, t.dir)[lex]);
  switch (k.prefix) {
    case G15:
      return gammaDense12(15) * S;
    case G8:
      return gammaDense12(8) * S;
    case G8G15:
      return gammaDense12(8) * gammaDense12(15) * S;
    case None:
      break;
  }
  return S;
}

// Where the sink sits and how it moves.
struct Sink {
  int j_decay, t_sink;
  std::array<int, 3> mom;
};
std::string momText(const Sink& s) {
  return std::to_string(s.mom[0]) + " " + std::to_string(s.mom[1]) + " " + std::to_string(s.mom[2]);
}

// The SeqSource body of kind k; a kind without a direction is given one
// it must not read.
std::string body(const Kind& k, int d, int l, const Sink& s, int version = 1) {
  return "<version>" + std::to_string(version) + "</version><deriv_dir>" +
         std::to_string(hasDirection(k) ? d : 7) + "</deriv_dir><deriv_length>" +
         std::to_string(l) + "</deriv_length><j_decay>" + std::to_string(s.j_decay) +
         "</j_decay><t_sink>" + std::to_string(s.t_sink) + "</t_sink><sink_mom>" + momText(s) +
         "</sink_mom>";
}

// The fields every test uses: random links, a random forward propagator
// and its header, source at x0.
struct Forward {
  Forward()
      : u(gaugetest::gaugeFrom(81, gaugetest::randomSU3)),
        q(hadrontest::randomProp(82)),
        headers(seqsourcetest::headers({seqsourcetest::forwardHeader("1 2 0 3")})),
        props(seqsourcetest::props({&q})) {}
  LatticePropagator source(const Kind& k, int d, int l, const Sink& s) const {
    return (*seqsourcetest::makeSeqSource(k.key, body(k, d, l, s)))(u, headers, props);
  }
  Gauge u;
  LatticePropagator q;
  ZAM::multi1d<Veltra::ForwardProp_t> headers;
  ZAM::multi1d<LatticePropagator> props;
  const int x0[4] = {1, 2, 0, 3};
};

// Every key and direction: on the sink slice exp(+i p.(x - x0)) gamma5
// S(x)^dagger gamma5, S = P sum c Gamma X(q)^dagger the kind's operator at
// the sink of q; zero elsewhere.
// Length 1 with the time direction as decay direction for all, and length
// -2 along another decay direction for one kind of each sum and derivative.
TEST_F(DerivMesonSeqSources, EveryKindIsItsOperatorAssembledSiteBySite) {
  const Forward f;
  const LinksAll U = gatherLinks(f.u);
  const PropAll q = seqsourcetest::gather(f.q);
  const Dense12 g5 = gammaDense12(15);
  struct Run {
    int l;
    Sink sink;
    std::vector<size_t> kinds;  // none: all
  };
  const std::vector<Run> runs = {{1, {3, 5, {{1, 0, -1}}}, {}},
                                 {-2, {1, 2, {{0, 1, 1}}}, {0, 3, 8, 12, 14, 20, 23, 25}}};
  for (const Run& run : runs) {
    Reference ref(U, q, run.l);
    std::vector<size_t> kinds = run.kinds;
    if (kinds.empty())
      for (size_t k = 0; k < kKinds.size(); ++k) kinds.push_back(k);
    for (size_t n : kinds)
      for (int d : directions(kKinds[n])) {
        const LatticePropagator got = f.source(kKinds[n], d, run.l, run.sink);
        double big = 0;
        const double diff = seqsourcetest::maxDiffTo(got, [&](int lex, const int* x) {
          if (x[run.sink.j_decay] != run.sink.t_sink) return seqsourcetest::zero12();
          const Dense12 S = unprojected(kKinds[n], d, ref, lex);
          const Dense12 want = seqsourcetest::scaled(
              seqsourcetest::planeWave(x, f.x0, run.sink.mom, run.sink.j_decay),
              g5 * seqsourcetest::dag(S) * g5);
          for (const auto& row : want)
            for (const Cd& z : row) big = std::max(big, std::abs(z));
          return want;
        });
        const double largest = gaugetest::globalMax(big);
        EXPECT_LE(diff, 1e-13 * largest) << kKinds[n].key << " d=" << d << " l=" << run.l;
        EXPECT_GT(largest, 0.0) << kKinds[n].key;
      }
  }
}

// The same colour matrix, g at the site x, everywhere.
ZAM::LatticeColorMatrix constantAt(const ZAM::LatticeColorMatrix& g, const int* x) {
  int y[4] = {x[0], x[1], x[2], x[3]};
  const gaugetest::M3 gx = gaugetest::gatherAll(g)[static_cast<size_t>(gaugetest::lexOf(y))];
  ZAM::LatticeColorMatrix c;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) gaugetest::put(c, i, gx);
  return c;
}

// Gauge covariance: with the links u_mu(x) -> g(x) u_mu(x) g(x + mu)^dagger
// the forward propagator from x0 goes to g(x) q(x) g(x0)^dagger, and a
// sequential source, which joins the sink end of q to the sink operator,
// must go to g(x) S(x) g(x0)^dagger. The simple "PION" source, which has
// no links, is the control. Every key and direction, two lengths and two
// decay directions.
TEST_F(DerivMesonSeqSources, EveryKindIsGaugeCovariant) {
  const Forward f;
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(83);
  const ZAM::LatticeColorMatrix gx0 = constantAt(g, f.x0);
  const Gauge ug = gaugetest::gaugeTransformed(f.u, g);
  const LatticePropagator qg = g * f.q * adj(gx0);
  const ZAM::multi1d<LatticePropagator> propsg = seqsourcetest::props({&qg});
  auto covariance = [&](const std::string& key, const std::string& text) {
    const auto kind = seqsourcetest::makeSeqSource(key, text);
    const LatticePropagator S = (*kind)(f.u, f.headers, f.props);
    const LatticePropagator Sg = (*kind)(ug, f.headers, propsg);
    const LatticePropagator want = g * S * adj(gx0);
    EXPECT_GT(gaugetest::maxWord(S), 0.0) << key;
    return gaugetest::relDiff(want, Sg);
  };
  const std::vector<std::pair<int, Sink>> runs = {{1, {3, 5, {{1, 0, -1}}}},
                                                  {-2, {1, 2, {{0, 1, 1}}}}};
  for (const auto& run : runs) {
    EXPECT_LE(covariance("PION", seqsourcetest::sinkBody(run.second.j_decay, run.second.t_sink,
                                                         momText(run.second))),
              1e-12);
    for (const Kind& k : kKinds)
      for (int d : directions(k))
        EXPECT_LE(covariance(k.key, body(k, d, run.first, run.second)), 1e-12)
            << k.key << " d=" << d << " l=" << run.first;
  }
}

// deriv_length 0 gives the zero source for every kind; the opposite length
// negates the kinds whose derivative is the first one (N) and leaves those
// of B and D as they are.
TEST_F(DerivMesonSeqSources, LengthZeroAndTheSignOfTheLength) {
  const Forward f;
  const Sink sink{3, 4, {{0, 1, 0}}};
  for (const Kind& k : kKinds) {
    const int d = directions(k).back();
    EXPECT_EQ(gaugetest::maxWord(f.source(k, d, 0, sink)), 0.0) << k.key;
    const LatticePropagator plus = f.source(k, d, 1, sink), minus = f.source(k, d, -1, sink);
    const LatticePropagator negated = -plus;
    EXPECT_EQ(gaugetest::maxDiff(minus, k.deriv == 'N' ? negated : plus), 0.0) << k.key;
    EXPECT_GT(gaugetest::maxWord(plus), 0.0) << k.key;
  }
}

// "PION-B1xNABLA_T1" takes the symmetric second derivative with the eps
// tensor, as "PION-B1xD_T2" does: the same source to the bit.
TEST_F(DerivMesonSeqSources, B1xNablaT1IsB1xDT2) {
  const Forward f;
  const Sink sink{3, 6, {{1, 1, 0}}};
  const Kind& nablaKind = kKinds[9];
  const Kind& dKind = kKinds[18];
  ASSERT_EQ(std::string(nablaKind.key), "PION-B1xNABLA_T1");
  ASSERT_EQ(std::string(dKind.key), "PION-B1xD_T2");
  for (int d = 0; d < 3; ++d)
    for (int l : {1, -2})
      EXPECT_TRUE(
          gaugetest::sameBitsField(f.source(nablaKind, d, l, sink), f.source(dKind, d, l, sink)))
          << d << " " << l;
}

// The 29 keys are in the factory once; a second registration enters
// nothing and answers true; the key ending in T2 makes the class named T1.
TEST_F(DerivMesonSeqSources, TheFactoryHoldsThe29Keys) {
  const std::vector<std::string> keys = Veltra::TheHadronSeqSourceFactory::Instance().keys();
  for (const Kind& k : kKinds)
    EXPECT_EQ(std::count(keys.begin(), keys.end(), std::string(k.key)), 1) << k.key;
  EXPECT_TRUE(Env::registerAll());
  EXPECT_EQ(Veltra::TheHadronSeqSourceFactory::Instance().keys(), keys);
  const auto made = seqsourcetest::makeSeqSource(kKinds[0].key, body(kKinds[0], 3, 1, {3, 0, {}}));
  EXPECT_NE(dynamic_cast<const Env::MesPionPionxNablaT1SeqSrc*>(&*made), nullptr);
}

}  // namespace
