// The clover and SLIC actions on a 4^3 x 8 lattice, on 1, 2 and 4
// processes:
//  - Mass and the equivalent Kappa give one record, the Kappa one with its
//    line; each action hands its operator a copy of the record;
//  - on unit links the clover term vanishes: both clover actions give the
//    free Wilson propagator worked out in momentum space;
//  - on a rough field the even-odd and unpreconditioned clover actions
//    give one propagator whose every column meets RsdCG against the
//    unpreconditioned clover operator, and which is not the Wilson one;
//    its iterations and trace are the same on every process count;
//  - SLIC: every column meets RsdCG against its own full operator; without
//    smearing it is the clover propagator, with smearing it is not;
//  - the hermitian forms and the propagator adaptors of the three.
// The SLIC action on a plain state fails at its operator
// (probes/fermact_probe.cc).
#include <gtest/gtest.h>

#include <typeinfo>

#include "actions/ferm/fermacts/clover_fermacts_w.h"
#include "actions/ferm/fermacts/wilson_fermacts_w.h"
#include "clover_test_util.h"
#include "fermact_test_util.h"
#include "util/ferm/transf.h"

using namespace fermacttest;
using namespace linoptest;
using namespace solvertest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

namespace {

class CloverActions : public ::testing::Test, public Lattice {
 protected:
  CloverActions() { Veltra::WilsonTypeFermActs4DEnv::registerAll(); }
  statestest::Gauge unit = statestest::unitGauge();
  statestest::Gauge rough = clovertest::nearUnitGauge(703, 0.6);
};

const std::string kBoundary = "<boundary>1 1 1 -1</boundary>";

// A SLIC state group: stout smearing n_smear times with rho 0.11.
std::string slicState(int n_smear) {
  return "<FermState><Name>SLIC_FERM_STATE</Name>" + kBoundary + "<rho>0.11</rho><n_smear>" +
         std::to_string(n_smear) + "</n_smear><orthog_dir>-1</orthog_dir></FermState>";
}

// An action made quietly (the clover reader prints its lines).
Veltra::Handle<Veltra::WilsonTypeFermAction> quiet(const std::string& group,
                                                   std::string* out = nullptr) {
  Veltra::Handle<Veltra::WilsonTypeFermAction> S;
  const std::string text = statestest::coutOf([&] { S = action4D(group); });
  if (out) *out = text;
  return S;
}

// The full operator of an even-odd one (all sites).
class Unprec : public LinOp {
 public:
  explicit Unprec(const Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                                          Veltra::LinkFields>& M_)
      : M(M_) {}
  void operator()(LatticeFermion& chi, const LatticeFermion& psi,
                  Veltra::PlusMinus isign) const override {
    M.unprecLinOp(chi, psi, isign);
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  const Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields>&
      M;
};

// Every column of q against the source, with the operator A. The solves
// stop on the normal equations' residual, RsdCG, which bounds the system's
// relative residual by RsdCG times the condition number of A: within 10
// times for these masses.
void expectColumnsSolve(const LinOp& A, const LatticePropagator& q, const LatticePropagator& src,
                        double rsd, const std::string& what) {
  for (int c = 0; c < 3; ++c)
    for (int s = 0; s < 4; ++s) {
      LatticeFermion psi, chi;
      Veltra::PropToFerm(q, psi, c, s);
      Veltra::PropToFerm(src, chi, c, s);
      EXPECT_LE(relResidual(A, psi, chi), 10 * rsd) << what << " column " << c << " " << s;
    }
}

TEST_F(CloverActions, MassOrKappaGiveOneRecord) {
  const std::string coeff = "<clovCoeff>1.25</clovCoeff>" + kBoundary;
  for (const std::string key : {"CLOVER", "UNPRECONDITIONED_CLOVER", "SLIC"}) {
    std::string outMass, outKappa;
    auto a = quiet("<FermAct>" + key + "</FermAct><Mass>0</Mass>" + coeff, &outMass);
    auto b = quiet("<FermAct>" + key + "</FermAct><Kappa>0.125</Kappa>" + coeff, &outKappa);
    typedef Veltra::FermActWithParams<Veltra::UnprecWilsonTypeFermAction,
                                      Veltra::CloverFermActParams>
        Unp;
    typedef Veltra::FermActWithParams<Veltra::EvenOddPrecLogDetWilsonTypeFermAction,
                                      Veltra::CloverFermActParams>
        Eo;
    const Veltra::CloverFermActParams& pa =
        key == "UNPRECONDITIONED_CLOVER" ? dynamic_cast<const Unp&>(*a).getParams()
                                         : dynamic_cast<const Eo&>(*a).getParams();
    const Veltra::CloverFermActParams& pb =
        key == "UNPRECONDITIONED_CLOVER" ? dynamic_cast<const Unp&>(*b).getParams()
                                         : dynamic_cast<const Eo&>(*b).getParams();
    for (const auto& p : {pa, pb}) {
      EXPECT_EQ(gaugetest::toDouble(p.Mass), 0.0) << key;
      EXPECT_EQ(gaugetest::toDouble(p.clovCoeffR), 1.25) << key;
      EXPECT_EQ(gaugetest::toDouble(p.clovCoeffT), 1.25) << key;
      EXPECT_EQ(gaugetest::toDouble(p.u0), 1.0) << key;
      EXPECT_FALSE(p.anisoParam.anisoP) << key;
    }
    if (statestest::primary()) {
      const std::string lines = "u0 is 1\nclovCoeff=1.25\nclovCoeffR=1.25\nclovCOeffT=1.25\n";
      EXPECT_EQ(outMass, lines) << key;
      EXPECT_EQ(outKappa, "Kappa is 0.125  Mass is 0\n" + lines) << key;
    }
  }
}

// The field strength of unit links is zero, so the clover term is the
// Wilson mass term whatever its coefficient.
TEST_F(CloverActions, FreeCloverPropagatorEqualsMomentumSpace) {
  const double mass = 0.1;
  const LatticePropagator ref = freePropagatorField(mass);
  for (const std::string key : {"CLOVER", "UNPRECONDITIONED_CLOVER"}) {
    auto S = quiet("<FermAct>" + key + "</FermAct><Mass>0.1</Mass><clovCoeff>1.7</clovCoeff>" +
                   kBoundary);
    ZAM::XMLBufferWriter w;
    const LatticePropagator q = propagator(*S, unit, pointSource(), 1e-12, w);
    EXPECT_LE(fermacttest::maxDiff(q, ref), 1e-10) << key;
    const auto recs = qpropRecords(w);
    ASSERT_EQ(recs.size(), 12u) << key;
    for (const Qprop& r : recs) EXPECT_LE(r.resid, 1e-12) << key;
  }
}

TEST_F(CloverActions, EvenOddAndUnpreconditionedGiveOnePropagator) {
  const LatticePropagator src = pointSource();
  const std::string group = "</FermAct><Kappa>0.12</Kappa><clovCoeff>1.3</clovCoeff>" + kBoundary;
  LatticePropagator q[2];
  int ncg[2];
  const char* keys[2] = {"CLOVER", "UNPRECONDITIONED_CLOVER"};
  auto un = quiet(std::string("<FermAct>UNPRECONDITIONED_CLOVER") + group);
  Veltra::Handle<const LinOp> M(un->linOp(stateOf(*un, rough)));
  for (int k = 0; k < 2; ++k) {
    auto S = quiet(std::string("<FermAct>") + keys[k] + group);
    ZAM::XMLBufferWriter w;
    q[k] = propagator(*S, rough, src, 1e-9, w, Veltra::QUARK_SPIN_TYPE_FULL, &ncg[k]);
    expectColumnsSolve(*M, q[k], src, 1e-9, keys[k]);
    for (const Qprop& r : qpropRecords(w)) EXPECT_LE(r.resid, 10 * 1e-9) << keys[k];
  }
  EXPECT_LE(fermacttest::maxDiff(q[0], q[1]), 1e-8);
  // The same numbers on every process count: the iterations of the
  // even-odd solve (each column within one) and the sum of the trace.
  const ZAM::Complex tr = ZAM::sum(ZAM::trace(q[0]));
  EXPECT_NEAR(ncg[0], 372, 12);
  EXPECT_NEAR(tr.elem().elem().elem().real(), 5.3943730407717, 1e-11);
  EXPECT_NEAR(tr.elem().elem().elem().imag(), -0.0732422907634402, 1e-11);
  // The clover term is there: the Wilson propagator of the same mass is
  // another one.
  ZAM::XMLBufferWriter w;
  const LatticePropagator wilson = propagator(
      *action("<FermAct>WILSON</FermAct><Kappa>0.12</Kappa>" + kBoundary), rough, src, 1e-9, w);
  EXPECT_GT(fermacttest::maxDiff(q[0], wilson), 1e-3);
}

TEST_F(CloverActions, SLICPropagators) {
  const LatticePropagator src = pointSource();
  const std::string params = "<Mass>0.1</Mass><clovCoeff>1.2</clovCoeff>";
  ZAM::XMLBufferWriter wc;
  const LatticePropagator clover =
      propagator(*quiet("<FermAct>CLOVER</FermAct>" + params + kBoundary), rough, src, 1e-10, wc);
  for (const int n_smear : {0, 1}) {
    auto S = quiet("<FermAct>SLIC</FermAct>" + params + slicState(n_smear));
    ZAM::XMLBufferWriter w;
    const LatticePropagator q = propagator(*S, rough, src, 1e-10, w);
    Veltra::Handle<const Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                                           Veltra::LinkFields>>
        M(dynamic_cast<Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                                         Veltra::LinkFields>*>(
            S->linOp(stateOf(*S, rough))));
    expectColumnsSolve(Unprec(*M), q, src, 1e-10, "SLIC n_smear " + std::to_string(n_smear));
    if (n_smear == 0) {
      EXPECT_LE(fermacttest::maxDiff(q, clover), 1e-8);
    } else {
      EXPECT_GT(fermacttest::maxDiff(q, clover), 1e-4);
    }
  }
}

// gamma5 M with M taken with PLUS for either sign; the adaptors of the
// even-odd and the unpreconditioned kinds.
TEST_F(CloverActions, HermitianFormsAndAdaptors) {
  struct Case {
    std::string group;
    bool evenOdd;
  };
  const std::string params = "<Mass>0.2</Mass><clovCoeff>1.1</clovCoeff>";
  const std::vector<Case> cases = {
      {"<FermAct>CLOVER</FermAct>" + params + kBoundary, true},
      {"<FermAct>UNPRECONDITIONED_CLOVER</FermAct>" + params + kBoundary, false},
      {"<FermAct>SLIC</FermAct>" + params + slicState(1), true},
  };
  const LatticeFermion chi = randomFermion(51);
  const Veltra::GroupXML_t inv = invertParam(cgGroup(1e-10, 500));
  typedef Veltra::PrecFermActQprop<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields> Prec;
  for (const Case& c : cases) {
    auto S = quiet(c.group);
    const State s = stateOf(*S, rough);
    Veltra::Handle<const LinOp> H(S->hermitianLinOp(s)), A(S->linOp(s));
    EXPECT_EQ(&A->subset(), c.evenOdd ? &ZAM::rb[1] : &ZAM::all) << c.group;
    LatticeFermion hp, hm, m;
    (*H)(hp, chi, PLUS);
    (*H)(hm, chi, MINUS);
    (*A)(m, chi, PLUS);
    const LatticeFermion g5m = ZAM::GammaConst<4, 15>() * m;
    EXPECT_LE(linoptest::maxDiff(hp, g5m, A->subset()), 1e-14) << c.group;
    EXPECT_LE(linoptest::maxDiff(hm, g5m, A->subset()), 1e-14) << c.group;
    EXPECT_GT(linoptest::maxAbs(hp, A->subset()), 1.0) << c.group;
    Veltra::Handle<Veltra::SystemSolver<LatticeFermion>> qp(S->qprop(s, inv));
    if (c.evenOdd) {
      EXPECT_NE(dynamic_cast<Prec*>(&*qp), nullptr) << c.group;
    } else {
      EXPECT_NE(dynamic_cast<Veltra::FermActQprop<LatticeFermion>*>(&*qp), nullptr) << c.group;
    }
  }
}

}  // namespace
