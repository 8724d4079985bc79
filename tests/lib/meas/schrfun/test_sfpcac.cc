// The Schroedinger-functional correlators on a 4^3 x 8 lattice, on 1 and 4
// processes:
//  - SFcurcor against the slice sums of the definition on a random
//    propagator, along two directions; a zero propagator; arrays resized;
//  - SFpcac on fields that do not depend on the spatial sites (the unit
//    field and random SU(3) links per slice, under four boundary
//    conditions, two decay directions and both loop extents) against the
//    independent time-slice computation of sfpcac_test_util.h: both
//    boundaries' correlators with the time reversal, f_1, the Z_V and the
//    Z_A correlators; the groups written for each choice of flags; 24 or
//    72 solves, each from zero and meeting its tolerance, their iterations
//    in ncg_had;
//  - on the unit field with the trivial boundary, a background symmetric
//    under time reversal, the two boundaries give the same correlators;
//  - on a random field, a gauge transformation that leaves the boundary
//    slices alone changes no correlator;
//  - a boundary condition of another kind is a cast failure before any
//    output.
#include <gtest/gtest.h>

#include <typeinfo>

#include "meas/schrfun/sfcurcor_w.h"
#include "sfpcac_test_util.h"

using namespace sfpcactest;

namespace {

class SFCorrelators : public ::testing::Test {
 protected:
  SFCorrelators() {
    gaugetest::ensureLayout(4, 4, 4, 8);
    Veltra::WilsonTypeFermActs4DEnv::registerAll();
  }
};

// Slice sums of Re tr(S^dag S) and -Re tr(S^dag gamma_j S), site by site.
void sliceSums(const ZAM::LatticePropagator& q, int j, std::vector<double>& p,
               std::vector<double>& a) {
  const int L = statestest::extent(j);
  std::vector<double> all(2 * L, 0.0);
  const M12 G = kron(gammaN(1 << j), gaugetest::unitM());
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    M12 S;
    for (int s1 = 0; s1 < 4; ++s1)
      for (int s2 = 0; s2 < 4; ++s2)
        for (int c1 = 0; c1 < 3; ++c1)
          for (int c2 = 0; c2 < 3; ++c2)
            S(3 * s1 + c1, 3 * s2 + c2) = fermacttest::entry(q, i, s1, s2, c1, c2);
    const int t = statestest::coords(i)[j];
    all[t] += reTr(S, S);
    all[L + t] -= reTr(S, G * S);
  }
  ZAM::Internal::globalSumArray(all.data(), 2 * L);
  p.assign(all.begin(), all.begin() + L);
  a.assign(all.begin() + L, all.end());
}

std::vector<double> values(const ZAM::multi1d<ZAM::Real>& r) {
  std::vector<double> v;
  for (int t = 0; t < r.size(); ++t) v.push_back(gaugetest::toDouble(r[t]));
  return v;
}

TEST_F(SFCorrelators, CurrentCorrelatorsAreTheSliceSumsOfTheirDefinitions) {
  const ZAM::LatticePropagator q = gaugetest::randomField<ZAM::LatticePropagator>(41);
  for (int j : {3, 0}) {
    const Veltra::SftMom phases(0, true, j);
    ZAM::multi1d<ZAM::Real> pseudo(2), axial(11);
    Veltra::SFcurcor(q, pseudo, axial, phases);
    std::vector<double> p, a;
    sliceSums(q, j, p, a);
    EXPECT_TRUE(closeArrays(values(pseudo), p, 1e-13)) << j;
    EXPECT_TRUE(closeArrays(values(axial), a, 1e-13)) << j;
    for (double v : values(pseudo)) EXPECT_GT(v, 0);
  }
  const ZAM::LatticePropagator zero = ZAM::zero;
  const Veltra::SftMom phases(0, true, 3);
  ZAM::multi1d<ZAM::Real> pseudo(3), axial(20);
  Veltra::SFcurcor(zero, pseudo, axial, phases);
  ASSERT_EQ(pseudo.size(), 8);
  ASSERT_EQ(axial.size(), 8);
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(gaugetest::toDouble(pseudo[t]), 0.0);
    EXPECT_EQ(gaugetest::toDouble(axial[t]), 0.0);
  }
}

struct Case {
  std::string name;
  SFBoundary bc;
  bool random_field;
  bool zv, za;
  int x0, y0;
  std::vector<std::string> groups;  // the children of sfpcac
};

const std::vector<std::string> kAll = {"PCAC_measurements", "ZV_measurements", "ZA_measurements",
                                       "Relaxation_Iterations"};

std::vector<Case> cases() {
  return {
      {"unit field, trivial boundary", {"SCHROEDINGER_TRIVIAL_FERMBC", 3, 1, "0 0 0", 1.0}, false,
       true, true, 5, 2, kAll},
      {"random slices, twisted non-perturbative boundary, x0 = y0 + 2",
       {"SCHROEDINGER_NONPERT_FERMBC", 3, 1, "0.5 0.25 0", 1.0}, true, true, true, 4, 2, kAll},
      {"random slices, coupling boundary of loop extent 2",
       {"SCHROEDINGER_COUPLING_FERMBC", 3, 2, "0 0 0", 2.0}, true, true, true, 4, 2, kAll},
      {"random slices along direction 2, x0 = y0 + 1",
       {"SCHROEDINGER_NONPERT_FERMBC", 2, 1, "0 0.5 0", 1.0}, true, false, true, 2, 1,
       {"PCAC_measurements", "ZA_measurements", "Relaxation_Iterations"}},
      {"Z_V only", {"SCHROEDINGER_NONPERT_FERMBC", 3, 1, "0.25 0 0", 1.0}, true, true, false, 0, 0,
       {"PCAC_measurements", "ZV_measurements", "Relaxation_Iterations"}},
      {"neither", {"SCHROEDINGER_COUPLING_FERMBC", 3, 1, "0 0 0", 1.0}, true, false, false, 3, 3,
       {"PCAC_measurements", "Relaxation_Iterations"}},
  };
}

TEST_F(SFCorrelators, AgreeWithTheTimeSliceComputation) {
  const double mass = 0.1, rsd = 1e-12, tol = 1e-9;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const int j = c.bc.decay_dir;
    const Gauge u = c.random_field ? randomSliceGauge(j, 977) : statestest::unitGauge();
    SFSolve setup(c.bc, u, mass, rsd);
    const auto& bc = dynamic_cast<const Veltra::SchrFermBC&>(setup.state->getBC());
    Reference ref(setup.state->getLinks(), j, mass, bc.getDecayMin(), bc.getDecayMax());
    ASSERT_TRUE(ref.spatially_constant);
    const Correlators want = ref.compute(c.zv, c.za, c.x0, c.y0);

    const Veltra::SftMom phases(0, true, j);
    ZAM::XMLBufferWriter xml;
    Veltra::SFpcac(setup.solver, setup.state, phases, c.zv, c.za, c.x0, c.y0, xml, "sfpcac");
    const Output out(xml);

    ASSERT_EQ(out.count("/sfpcac/*"), int(c.groups.size()));
    for (size_t k = 0; k < c.groups.size(); ++k)
      EXPECT_EQ(out.count("/sfpcac/*[" + std::to_string(k + 1) + "][self::" + c.groups[k] + "]"),
                1)
          << c.groups[k];
    const std::string pm = "/sfpcac/PCAC_measurements/";
    ASSERT_EQ(out.count(pm + "elem"), 2);
    EXPECT_EQ(out.number(pm + "elem[1]/direction"), -1);
    EXPECT_EQ(out.number(pm + "elem[2]/direction"), 1);
    EXPECT_TRUE(closeArrays(out.array(pm + "elem[1]/pseudo_prop"), want.pseudo_m, tol));
    EXPECT_TRUE(closeArrays(out.array(pm + "elem[1]/axial_prop"), want.axial_m, tol));
    EXPECT_TRUE(closeArrays(out.array(pm + "elem[2]/pseudo_prop"), want.pseudo_p, tol));
    EXPECT_TRUE(closeArrays(out.array(pm + "elem[2]/axial_prop"), want.axial_p, tol));
    if (c.zv) {
      EXPECT_NEAR(out.number("/sfpcac/ZV_measurements/f_1"), want.f_1, tol * want.f_1);
      EXPECT_TRUE(closeArrays(out.array("/sfpcac/ZV_measurements/vector_corr"), want.vector_corr,
                              tol));
    }
    if (c.za) {
      const std::string za = "/sfpcac/ZA_measurements/";
      const std::vector<std::pair<std::string, double>> numbers = {
          {"f_1", want.f_1},         {"f_AA", want.f_AA},   {"f_AP_PA", want.f_AP_PA},
          {"f_PP", want.f_PP},       {"fd_AA", want.fd_AA}, {"fd_AP_PA", want.fd_AP_PA},
          {"fd_PP", want.fd_PP}};
      ASSERT_EQ(out.count(za + "*"), 7);
      for (size_t k = 0; k < numbers.size(); ++k) {
        EXPECT_EQ(out.count(za + "*[" + std::to_string(k + 1) + "][self::" + numbers[k].first + "]"),
                  1);
        EXPECT_NEAR(out.number(za + numbers[k].first), numbers[k].second,
                    tol * std::max(std::abs(numbers[k].second), want.f_1))
            << numbers[k].first;
      }
      if (c.zv) {
        EXPECT_EQ(out.number(za + "f_1"), out.number("/sfpcac/ZV_measurements/f_1"));
      }
    }

    const CountingSolver& n = *setup.counter;
    EXPECT_EQ(n.calls, c.za ? 72 : 24);
    EXPECT_EQ(n.nonzero_starts, 0);
    EXPECT_EQ(n.missed, 0);
    EXPECT_EQ(out.number("/sfpcac/Relaxation_Iterations/ncg_had"), n.iterations);
  }
}

// The unit field under the trivial boundary looks the same from either
// end: the upper boundary's correlators, reversed, are the lower's.
TEST_F(SFCorrelators, TimeReversalSymmetricBackgroundGivesEqualBoundaries) {
  for (int j : {3, 1}) {
    SCOPED_TRACE(j);
    SFSolve setup({"SCHROEDINGER_TRIVIAL_FERMBC", j, 1, "0 0 0", 1.0}, statestest::unitGauge(), 0.05,
                1e-12);
    ZAM::XMLBufferWriter xml;
    Veltra::SFpcac(setup.solver, setup.state, Veltra::SftMom(0, true, j), false, false, 0, 0, xml,
                   "sfpcac");
    const Output out(xml);
    const std::string pm = "/sfpcac/PCAC_measurements/";
    for (const char* name : {"pseudo_prop", "axial_prop"}) {
      const std::vector<double> down = out.array(pm + "elem[1]/" + name);
      const std::vector<double> up = out.array(pm + "elem[2]/" + name);
      EXPECT_TRUE(closeArrays(down, up, 1e-10)) << name;
      double largest = 0;
      for (double v : up) largest = std::max(largest, std::abs(v));
      EXPECT_GT(largest, 1e-3) << name;
    }
  }
}

// The correlators are gauge invariant on a field that varies from site to
// site, under a transformation that leaves the boundary slices alone (the
// boundary fields and the sources' walls stay as they are).
TEST_F(SFCorrelators, GaugeInvariantUnderTransformationsFixedOnTheBoundaries) {
  const SFBoundary b = {"SCHROEDINGER_NONPERT_FERMBC", 3, 1, "0.25 0 0", 1.0};
  const Gauge u = statestest::randomGauge(61);
  ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(62);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const int t = statestest::coords(i)[3];
    if (t == 0 || t == 7) gaugetest::put(g, i, gaugetest::unitM());
  }
  std::vector<Output> outs;
  for (const Gauge& field : {u, gaugetest::gaugeTransformed(u, g)}) {
    SFSolve s(b, field, 0.3, 1e-12);
    ZAM::XMLBufferWriter xml;
    Veltra::SFpcac(s.solver, s.state, Veltra::SftMom(0, true, 3), true, true, 4, 2, xml,
                   "sfpcac");
    outs.emplace_back(xml);
  }
  const std::string pm = "/sfpcac/PCAC_measurements/";
  for (const std::string& a : {pm + "elem[1]/pseudo_prop", pm + "elem[1]/axial_prop",
                               pm + "elem[2]/pseudo_prop", pm + "elem[2]/axial_prop",
                               std::string("/sfpcac/ZV_measurements/vector_corr")})
    EXPECT_TRUE(closeArrays(outs[1].array(a), outs[0].array(a), 1e-9)) << a;
  for (const char* n : {"f_1", "f_AA", "f_AP_PA", "f_PP", "fd_AA", "fd_AP_PA", "fd_PP"}) {
    const std::string path = std::string("/sfpcac/ZA_measurements/") + n;
    const double want = outs[0].number(path);
    EXPECT_NEAR(outs[1].number(path), want, 1e-9 * std::max(std::abs(want), 1e-3)) << n;
  }
}

TEST_F(SFCorrelators, OtherBoundaryConditionIsACastFailureBeforeAnyOutput) {
  auto S = fermacttest::action4D(
      "<FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>0.1</Mass><boundary>1 1 1 -1</boundary>");
  Veltra::Handle<Veltra::WilsonTypeFermState> state(S->createState(statestest::unitGauge()));
  Veltra::Handle<const Veltra::SystemSolver<ZAM::LatticeFermion>> qprop(
      S->qprop(state, solvertest::invertParam(solvertest::cgGroup(1e-8, 100))));
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "root");
  EXPECT_THROW(Veltra::SFpcac(qprop, state, Veltra::SftMom(0, true, 3), true, true, 5, 2, xml,
                              "sfpcac"),
               std::bad_cast);
  ZAM::pop(xml);
  EXPECT_EQ(Output(xml).count("/root/*"), 0);
}

}  // namespace
