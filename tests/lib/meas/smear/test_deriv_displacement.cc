// The 32 derivative displacements and the gamma insertion, on a 4^3 x 8
// lattice, on 1 and 4 processes: every key against the formulas written out
// term by term from the building blocks, the signs (MINUS negates the first
// derivatives and keeps the second ones), length 0, the pairs of keys that
// agree, unit links, gauge covariance, the records and the factories' keys;
// gamma 15 and gamma 8 and their squares.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "deriv_tensor_test_util.h"
#include "meas/smear/deriv_quark_displacement.h"
#include "meas/smear/displacement.h"
#include "meas/smear/gamma_displacement.h"
#include "meas/smear/quark_displacement_aggregate.h"
#include "quark_test_util.h"
#include "util/ferm/transf.h"
#include "zam_xmlio.h"

using namespace gaugetest;
using namespace quarktest;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

namespace {

class DerivDisplacements : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureLayout(4, 4, 4, 8);
    Veltra::QuarkDisplacementEnv::registerAll();
  }
};

// ---- the formulas, written out -------------------------------------------------------------

LatticePropagator disp(const Gauge& u, const LatticePropagator& F, int l, int mu) {
  LatticePropagator out(F);
  Veltra::displacement(u, out, l, mu);
  return out;
}
LatticePropagator N(const Gauge& u, const LatticePropagator& F, int mu, int l) {
  return disp(u, F, l, mu) - disp(u, F, -l, mu);
}

// The differences of one field, written out: N_mu F, and N_j(N_i F) with
// the difference along i taken first (each made once).
class Written {
 public:
  Written(const Gauge& u, const LatticePropagator& F, int l) : u_(u), F_(F), l_(l) {}
  const LatticePropagator& n(int mu) {
    auto it = first_.find(mu);
    if (it == first_.end()) it = first_.emplace(mu, N(u_, F_, mu, l_)).first;
    return it->second;
  }
  const LatticePropagator& nn(int i, int j) {
    auto it = second_.find(10 * i + j);
    if (it == second_.end()) it = second_.emplace(10 * i + j, N(u_, n(i), j, l_)).first;
    return it->second;
  }
  LatticePropagator B(int mu) {
    if (mu == 0) return nn(1, 2) - nn(2, 1);
    if (mu == 1) return nn(2, 0) - nn(0, 2);
    return nn(0, 1) - nn(1, 0);
  }
  LatticePropagator D(int mu) {
    if (mu == 0) return nn(1, 2) + nn(2, 1);
    if (mu == 1) return nn(2, 0) + nn(0, 2);
    return nn(0, 1) + nn(1, 0);
  }

 private:
  const Gauge& u_;
  const LatticePropagator& F_;
  int l_;
  std::map<int, LatticePropagator> first_, second_;
};
LatticePropagator g(int n, const LatticePropagator& x) {
  LatticePropagator out = ZAM::Gamma(n) * x;
  return out;
}

typedef std::function<LatticePropagator(int mu)> Deriv;

// The non-zero terms of each tensor sum, by deriv_dir: (sign, gamma, direction).
using derivtensortest::Term;
const auto& kTerms = derivtensortest::tensorTerms();

// One row of the table of the keys: shape, tensor, derivative, prefix.
struct Row {
  std::string key, shape, tensor, deriv, prefix;
};
const std::vector<Row> kRows = {
    {"NABLA-DERIV", "single", "", "nabla", ""},
    {"D-DERIV", "single", "", "D", ""},
    {"B-DERIV", "single", "", "B", ""},
    {"PIONxNABLA_T1-DERIV", "single", "", "nabla", "15"},
    {"A0xNABLA_T1-DERIV", "single", "", "nabla", ""},
    {"A0_2xNABLA_T1-DERIV", "single", "", "nabla", "8"},
    {"RHOxNABLA_A1-DERIV", "sum", "", "nabla", ""},
    {"RHOxNABLA_T1-DERIV", "tensor", "eps", "nabla", ""},
    {"RHOxNABLA_T2-DERIV", "tensor", "s", "nabla", ""},
    {"A1xNABLA_A1-DERIV", "sum", "", "nabla", "15"},
    {"A1xNABLA_T2-DERIV", "tensor", "s", "nabla", "15"},
    {"A1xNABLA_E-DERIV", "tensor", "E", "nabla", "15"},
    {"B1xNABLA_T1-DERIV", "tensor", "eps", "D", "8 15"},
    {"A0_2xD_T2-DERIV", "single", "", "D", "8"},
    {"A1xD_A2-DERIV", "sum", "", "D", "15"},
    {"A1xD_E-DERIV", "tensor", "E", "D", "15"},
    {"A1xD_T1-DERIV", "tensor", "s", "D", "15"},
    {"A1xD_T2-DERIV", "tensor", "eps", "D", "15"},
    {"B1xD_A2-DERIV", "sum", "", "D", "8 15"},
    {"B1xD_E-DERIV", "tensor", "E", "D", "8 15"},
    {"B1xD_T1-DERIV", "tensor", "s", "D", "8 15"},
    {"B1xD_T2-DERIV", "tensor", "eps", "D", "8 15"},
    {"RHOxD_A2-DERIV", "sum", "", "D", ""},
    {"RHOxD_T1-DERIV", "tensor", "s", "D", ""},
    {"RHOxD_T2-DERIV", "tensor", "eps", "D", ""},
    {"PIONxD_T2-DERIV", "single", "", "D", "8 15"},
    {"PIONxB_T1-DERIV", "single", "", "B", "15"},
    {"RHOxB_T1-DERIV", "tensor", "eps", "B", ""},
    {"RHOxB_T2-DERIV", "tensor", "s", "B", ""},
    {"A1xB_A1-DERIV", "sum", "", "B", "15"},
    {"A1xB_T1-DERIV", "tensor", "eps", "B", "15"},
    {"A1xB_T2-DERIV", "tensor", "s", "B", "15"},
};

// The directions a row takes: 0..3 for the single first derivatives, 0..1
// for the E tensor, none for the direction sums, 0..2 otherwise.
std::vector<int> directions(const Row& r) {
  if (r.shape == "sum") return {-1};
  if (r.shape == "single" && r.deriv == "nabla") return {0, 1, 2, 3};
  if (r.tensor == "E") return {0, 1};
  return {0, 1, 2};
}

LatticePropagator expected(const Row& r, Written& w, int a) {
  const Deriv R = [&](int mu) {
    if (r.deriv == "nabla") return w.n(mu);
    if (r.deriv == "B") return w.B(mu);
    return w.D(mu);
  };
  LatticePropagator t = ZAM::zero;
  if (r.shape == "single") t = R(a);
  if (r.shape == "sum")
    for (int i = 0; i < 3; ++i) t += g(1 << i, R(i));
  if (r.shape == "tensor")
    for (const Term& term : kTerms.at(r.tensor)[static_cast<size_t>(a)]) {
      const ZAM::Real c = term.sign;
      t += c * g(term.gamma, R(term.dir));
    }
  if (r.prefix == "15") return g(15, t);
  if (r.prefix == "8") return g(8, t);
  if (r.prefix == "8 15") return g(8, g(15, t));
  return t;
}

std::string group(const Row& r, int a, int l) {
  return "<Displacement><version>1</version><DisplacementType>" + r.key + "</DisplacementType>" +
         (a >= 0 ? "<deriv_dir>" + std::to_string(a) + "</deriv_dir>" : "") + "<deriv_length>" +
         std::to_string(l) + "</deriv_length></Displacement>";
}
LatticePropagator applied(const std::string& text, const Gauge& u, const LatticePropagator& F,
                          Veltra::PlusMinus isign) {
  LatticePropagator out(F);
  (*displacementOf<LatticePropagator>(text))(out, u, isign);
  return out;
}

TEST_F(DerivDisplacements, EveryKeyIsItsFormula) {
  const Gauge u = gaugeFrom(41, randomSU3);
  const LatticePropagator F = randomField<LatticePropagator>(42);
  Written w(u, F, 1);
  for (const Row& r : kRows)
    for (int a : directions(r)) {
      const LatticePropagator want = expected(r, w, a);
      EXPECT_LE(relDiff(applied(group(r, a, 1), u, F, Veltra::PLUS), want), 1e-13)
          << r.key << " " << a;
    }
}

// Length 2 against the formula for a few keys; length 0 gives zero; MINUS
// negates what the first derivative makes and keeps what the second
// derivatives make, exactly, and a negative length with PLUS is the
// positive one with MINUS.
TEST_F(DerivDisplacements, LengthsAndSigns) {
  const Gauge u = gaugeFrom(43, randomSU3);
  const LatticePropagator F = randomField<LatticePropagator>(44);
  Written w(u, F, 2);
  for (size_t k : {0u, 7u, 14u, 27u})
    EXPECT_LE(relDiff(applied(group(kRows[k], directions(kRows[k])[0], 2), u, F, Veltra::PLUS),
                      expected(kRows[k], w, directions(kRows[k])[0])),
              1e-13)
        << kRows[k].key;
  for (const Row& r : kRows) {
    const int a = directions(r)[0];
    EXPECT_EQ(maxWord(applied(group(r, a, 0), u, F, Veltra::PLUS)), 0.0) << r.key;
  }
  // The signs, on one key of each shape and derivative.
  for (size_t k : {0u, 1u, 2u, 6u, 14u, 29u, 7u, 15u, 28u}) {
    const Row& r = kRows[k];
    const int a = directions(r)[0];
    const LatticePropagator plus = applied(group(r, a, 1), u, F, Veltra::PLUS);
    const LatticePropagator minus = applied(group(r, a, 1), u, F, Veltra::MINUS);
    if (r.deriv == "nabla") {
      const LatticePropagator negated = -minus;
      EXPECT_TRUE(sameBitsField(plus, negated)) << r.key;
    } else {
      EXPECT_TRUE(sameBitsField(plus, minus)) << r.key;
    }
    EXPECT_TRUE(sameBitsField(applied(group(r, a, -1), u, F, Veltra::PLUS), minus)) << r.key;
  }
}

TEST_F(DerivDisplacements, PairsOfKeysThatAgreeAndUnitLinks) {
  const Gauge u = gaugeFrom(45, randomSU3);
  const LatticePropagator F = randomField<LatticePropagator>(46);
  auto row = [](const std::string& key) {
    for (const Row& r : kRows)
      if (r.key == key) return r;
    return Row{};
  };
  for (int a : {0, 3})
    EXPECT_TRUE(sameBitsField(applied(group(row("A0xNABLA_T1-DERIV"), a, 1), u, F, Veltra::PLUS),
                              applied(group(row("NABLA-DERIV"), a, 1), u, F, Veltra::PLUS)));
  for (int a : {0, 1, 2})
    EXPECT_TRUE(sameBitsField(applied(group(row("B1xNABLA_T1-DERIV"), a, 2), u, F, Veltra::MINUS),
                              applied(group(row("B1xD_T2-DERIV"), a, 2), u, F, Veltra::MINUS)));
  // On unit links the differences commute: B vanishes and D is twice one
  // ordering.
  const Gauge one = unitGauge();
  EXPECT_LE(maxWord(applied(group(row("B-DERIV"), 0, 1), one, F, Veltra::PLUS)),
            1e-13 * maxWord(F));
  EXPECT_LE(maxDiff(applied(group(row("D-DERIV"), 0, 1), one, F, Veltra::PLUS),
                    LatticePropagator(ZAM::Real(2.0) * N(one, N(one, F, 1, 1), 2, 1))),
            1e-13);
}

// D[u^g](g F) = g D[u](F), on one key of each shape, tensor and derivative.
TEST_F(DerivDisplacements, DerivativesAreGaugeCovariant) {
  const Gauge u = gaugeFrom(47, randomSU3);
  const ZAM::LatticeColorMatrix gt = randomGaugeTransformation(48);
  const Gauge ug = gaugeTransformed(u, gt);
  const LatticePropagator F = randomField<LatticePropagator>(49);
  const LatticePropagator gF = gaugeTransformed(F, gt);
  for (size_t k : {0u, 1u, 2u, 6u, 14u, 29u, 7u, 11u, 15u, 28u}) {
    const Row& r = kRows[k];
    const int a = directions(r).back();
    EXPECT_LE(relDiff(applied(group(r, a, 1), ug, gF, Veltra::PLUS),
                      gaugeTransformed(applied(group(r, a, 1), u, F, Veltra::PLUS), gt)),
              1e-12)
        << r.key;
  }
}

TEST_F(DerivDisplacements, RecordsAndFactories) {
  std::istringstream is(group(kRows[0], 2, -3));
  ZAM::XMLReader xml(is);
  const auto p =
      Veltra::readRecord<Veltra::DerivQuarkDisplacementEnv::ParamsDir>(xml, "/Displacement");
  EXPECT_EQ(p.DisplacementType, "NABLA-DERIV");
  EXPECT_EQ(p.deriv_dir, 2);
  EXPECT_EQ(p.deriv_length, -3);
  ZAM::XMLBufferWriter out;
  Veltra::DerivQuarkDisplacementEnv::write(out, "Displacement", p);
  // A direction-sum record ignores a deriv_dir; a ParamsDir needs one.
  std::istringstream is2(group(kRows[6], 1, 2));
  ZAM::XMLReader xml2(is2);
  const auto q =
      Veltra::readRecord<Veltra::DerivQuarkDisplacementEnv::Params>(xml2, "/Displacement");
  EXPECT_EQ(q.deriv_length, 2);
  std::istringstream is3(group(kRows[6], -1, 2));
  ZAM::XMLReader xml3(is3);
  EXPECT_THROW(
      Veltra::readRecord<Veltra::DerivQuarkDisplacementEnv::ParamsDir>(xml3, "/Displacement"),
      std::string);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(out.printCurrentContext(),
              "\n<Displacement>\n  <version>1</version>\n  <DisplacementType>NABLA-DERIV"
              "</DisplacementType>\n  <deriv_dir>2</deriv_dir>\n  <deriv_length>-3</deriv_length>"
              "\n</Displacement>");
  }

  std::vector<std::string> keys = {"GAMMA_INSERTION", "NONE", "SIMPLE_DISPLACEMENT"};
  EXPECT_EQ(Veltra::TheFermDisplacementFactory::Instance().keys(), keys);
  for (const Row& r : kRows) keys.push_back(r.key);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(Veltra::ThePropDisplacementFactory::Instance().keys(), keys);
  EXPECT_EQ(Veltra::TheColorVecDisplacementFactory::Instance().keys(),
            (std::vector<std::string>{"NONE", "SIMPLE_DISPLACEMENT"}));
}

// ---- gamma insertion -----------------------------------------------------------------------

std::string gammaGroup(int n) {
  return "<Displacement><DisplacementType>GAMMA_INSERTION</DisplacementType><gamma>" +
         std::to_string(n) + "</gamma></Displacement>";
}
template <class T>
T gammaApplied(int n, const T& x, Veltra::PlusMinus isign, const Gauge& u) {
  T out(x);
  (*displacementOf<T>(gammaGroup(n)))(out, u, isign);
  return out;
}

// gamma 15 negates spins 2 and 3 (rows of a propagator), gamma 0 changes
// nothing, 15 and 8 twice give the field back; sign and links play no part,
// it commutes with a gauge transformation, and a propagator's columns are
// transformed as fermions.
TEST_F(DerivDisplacements, GammaInsertion) {
  const Gauge u = gaugeFrom(51, randomSU3);
  const LatticeFermion psi = randomField<LatticeFermion>(52);
  const LatticePropagator prop = randomField<LatticePropagator>(53);
  const LatticeFermion g15 = gammaApplied(15, psi, Veltra::PLUS, u);
  EXPECT_TRUE(maxOverSites([&](int i) {
                const double *a = wordsAt(g15, i), *b = wordsAt(psi, i);
                for (int k = 0; k < 24; ++k)
                  if (a[k] != (k >= 12 ? -b[k] : b[k])) return 1.0;
                return 0.0;
              }) == 0.0);
  const LatticePropagator p15 = gammaApplied(15, prop, Veltra::MINUS, unitGauge());
  EXPECT_TRUE(maxOverSites([&](int i) {
                const double *a = wordsAt(p15, i), *b = wordsAt(prop, i);
                for (int k = 0; k < 288; ++k)
                  if (a[k] != (k >= 144 ? -b[k] : b[k])) return 1.0;
                return 0.0;
              }) == 0.0);
  EXPECT_TRUE(sameBitsField(gammaApplied(0, prop, Veltra::PLUS, u), prop));
  for (int n : {15, 8}) {
    EXPECT_TRUE(sameBitsField(
        gammaApplied(n, gammaApplied(n, psi, Veltra::PLUS, u), Veltra::MINUS, u), psi));
    EXPECT_TRUE(sameBitsField(
        gammaApplied(n, gammaApplied(n, prop, Veltra::PLUS, u), Veltra::PLUS, u), prop));
  }
  const ZAM::LatticeColorMatrix gt = randomGaugeTransformation(54);
  EXPECT_TRUE(sameBitsField(gammaApplied(5, gaugeTransformed(psi, gt), Veltra::PLUS, u),
                            gaugeTransformed(gammaApplied(5, psi, Veltra::PLUS, u), gt)));
  const LatticePropagator p6 = gammaApplied(6, prop, Veltra::PLUS, u);
  for (int c = 0; c < 3; ++c)
    for (int s = 0; s < 4; ++s) {
      LatticeFermion col, want;
      Veltra::PropToFerm(prop, col, c, s);
      Veltra::PropToFerm(p6, want, c, s);
      EXPECT_TRUE(sameBitsField(gammaApplied(6, col, Veltra::MINUS, unitGauge()), want));
    }
}

}  // namespace
