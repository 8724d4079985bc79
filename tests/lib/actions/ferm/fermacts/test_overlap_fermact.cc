// The partial-fraction overlap action on a 4^3 x 8 lattice, on 1, 2 and 4
// processes, made from XML through the factories:
//  - the parameter record: defaults, the written record reads back;
//  - the coefficient set: the rescaling to [ApproxMin, ApproxMax] against
//    the approximation itself, pole counts, the constant term, the report;
//  - the propagator solve: its true residual meets the tolerance, on
//    chiral and non-chiral sources, the two paths agree;
//  - states naming an EigenInfo of the map: the pairs are checked, and the
//    projected operator on a narrow interval is the operator of a wide
//    interval without projection;
//  - the multi-mass solve equals the single-mass solves, for each kind of
//    solution, on chiral and non-chiral sources.
// Auxiliary action: Wilson of mass 0.5 on random links, |eigenvalues| of
// H in [0.5, 8.5]; the low-mode cases use the free field made pure gauge.
#include <gtest/gtest.h>

#include <sstream>

#include "core/named_objmap.h"
#include "fermact_test_util.h"
#include "io/eigen_io.h"
#include "overlap_fermact_test_util.h"

using namespace fermacttest;
using namespace overlapacttest;
using linoptest::randomFermion;
using overlaptest::chiralPart;
using overlaptest::relNorm;
using Veltra::Handle;
using Veltra::OvlapPartFrac4DFermAct;
using ZAM::LatticeFermion;

namespace {

typedef Handle<const Veltra::LinearOperator<LatticeFermion>> OpH;

class OverlapAction : public ::testing::Test, public linoptest::Lattice {
 protected:
  OverlapAction() { Veltra::WilsonTypeFermActs4DEnv::registerAll(); }
  statestest::Gauge u = statestest::randomGauge(2811);
  LatticeFermion a = randomFermion(41);

  linoptest::State stateOf(const OvlapPartFrac4DFermAct& S) {
    linoptest::State s;
    statestest::coutOf([&] { s = linoptest::State(S.createState(u)); });
    return s;
  }
  template <class F>
  static auto quiet(F f) {
    decltype(f()) r;
    statestest::coutOf([&] { r = f(); });
    return r;
  }
  static LatticeFermion apply(const OpH& A, const LatticeFermion& psi, Veltra::PlusMinus s) {
    LatticeFermion chi;
    statestest::coutOf([&] { (*A)(chi, psi, s); });
    return chi;
  }
};

// ---- Parameters ----------------------------------------------------------------------------
TEST_F(OverlapAction, ParameterDefaultsAndRoundTrip) {
  auto xml = statestest::xmlOf("<a>" + group(0.1) + "</a>");
  const Veltra::OvlapPartFrac4DFermActParams p(*xml, "/a");
  EXPECT_EQ(p.RatPolyDegPrecond, 20);
  EXPECT_EQ(p.ReorthFreq, 10);
  EXPECT_EQ(p.approximation_type, Veltra::COEFF_TYPE_ZOLOTAREV);
  EXPECT_EQ(p.inner_solver_type, Veltra::OVERLAP_INNER_CG_SINGLE_PASS);
  EXPECT_TRUE(p.IsChiral);
  EXPECT_EQ(p.AuxFermAct.compare(0, 12, "<AuxFermAct>"), 0) << p.AuxFermAct;

  ZAM::XMLBufferWriter w;
  ZAM::push(w, "a");
  write(w, ".", p);
  ZAM::pop(w);
  auto back_xml = statestest::xmlOf(w.str());
  const Veltra::OvlapPartFrac4DFermActParams q(*back_xml, "/a");
  EXPECT_EQ(q.AuxFermAct, p.AuxFermAct);
  EXPECT_EQ(gaugetest::toDouble(q.Mass), 0.1);
  EXPECT_EQ(q.RatPolyDeg, 20);
  EXPECT_EQ(q.MaxCG, 3000);
  EXPECT_EQ(gaugetest::toDouble(q.RsdCG), 1e-11);
  EXPECT_EQ(gaugetest::toDouble(q.ApproxMax), 8.5);
}

// ---- Coefficients ----------------------------------------------------------------------------
TEST_F(OverlapAction, CoefficientsAreTheRescaledApproximation) {
  struct Case {
    std::string type;
    int deg;
    double scale, eps;
    int poles;
  };
  const std::vector<Case> cases = {{"ZOLOTAREV", 7, 0.5, 0.05, 3},
                                   {"ZOLOTAREV", 8, 0.5, 0.05, 4},
                                   {"TANH", 7, 0.5, 0.05, 3},
                                   {"TANH_UNSCALED", 8, 1.0, 0.1, 4}};
  for (const Case& c : cases) {
    auto S = overlap(group(0.1, 0.1, 2.0, c.deg,
                           "<ApproximationType>" + c.type + "</ApproximationType>"));
    const linoptest::State st = stateOf(*S);
    int n_poles = -1, n_eig = -1;
    ZAM::Real k;
    ZAM::multi1d<ZAM::Real> resP, rootQ, sign;
    const std::string report = statestest::coutOf([&] {
      S->init(n_poles, k, resP, rootQ, n_eig, sign,
              dynamic_cast<const Veltra::EigenConnectState&>(*st));
    });
    ASSERT_EQ(n_poles, c.poles) << c.type;
    EXPECT_EQ(n_eig, 0);
    zolotarev_data* z = c.type == "ZOLOTAREV" ? zolotarev(float(c.eps), c.deg, 0)
                                              : higham(float(c.eps), c.deg);
    EXPECT_EQ(gaugetest::toDouble(k), z->partfrac[z->n_partfrac - 1] * c.scale) << c.type;
    EXPECT_EQ(c.deg % 2 == 0, gaugetest::toDouble(k) == 0.0) << c.type;
    for (int i = 0; i < n_poles; ++i) {
      EXPECT_EQ(gaugetest::toDouble(resP[i]), z->partfrac[i] / c.scale);
      EXPECT_EQ(gaugetest::toDouble(rootQ[i]), -(z->den_roots[i] * (1 / (c.scale * c.scale))));
      EXPECT_GT(gaugetest::toDouble(rootQ[i]), 0);
    }
    zolotarev_free(z);
    if (!statestest::primary()) continue;
    std::ostringstream head;
    head << "PartFracApprox 4d n=" << c.deg << " scale=" << c.scale;
    EXPECT_NE(report.find(head.str()), std::string::npos) << report;
    std::ostringstream eps;
    eps << "Approximation on [-1,-eps] U [eps,1] with eps = " << c.eps << "\n";
    EXPECT_NE(report.find(eps.str()), std::string::npos) << report;
    EXPECT_NE(report.find("Number of poles= " + std::to_string(c.poles) + "\n"),
              std::string::npos);
  }
}

// ---- Propagators -----------------------------------------------------------------------------
TEST_F(OverlapAction, PropagatorMeetsItsTolerance) {
  const double m = 0.1, rsd = 1e-8;
  auto S = overlap(group(m));
  const linoptest::State st = stateOf(*S);
  Handle<const Veltra::SystemSolver<LatticeFermion>> solver(
      quiet([&] { return S->qprop(st, solvertest::invertParam(solvertest::cgGroup(rsd, 500))); }));
  const OpH D(quiet([&] { return S->linOp(st); }));
  std::vector<LatticeFermion> full;
  for (const LatticeFermion& chi : {a, chiralPart(a, 1), chiralPart(a, -1)}) {
    LatticeFermion psi = ZAM::zero;
    Veltra::SystemSolverResults_t res;
    const std::string out = statestest::coutOf([&] { res = (*solver)(psi, chi); });
    EXPECT_TRUE(res.converged);
    if (statestest::primary()) {
      EXPECT_NE(out.find("OvQprop || chi - D psi ||/||chi|| = "), std::string::npos);
    }
    // The subtracted solution: D^-1 chi = (1 - m) psi + chi.
    const LatticeFermion x = ZAM::Real(1 - m) * psi + chi;
    const LatticeFermion Dx = apply(D, x, Veltra::PLUS);
    EXPECT_LE(relNorm(Dx, chi), 10 * rsd);
    LatticeFermion r = Dx - chi;
    EXPECT_NEAR(gaugetest::toDouble(res.resid), linoptest::norm(r), 1e-12);
    full.push_back(x);
  }
  // The chiral path and the normal equations give one D^-1.
  const LatticeFermion sum = full[1] + full[2];
  EXPECT_LE(relNorm(sum, full[0]), 1e-6);
}

// ---- Stored eigenpairs -----------------------------------------------------------------------
TEST_F(OverlapAction, StateOfStoredPairsProjectsThem) {
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(2812);
  u = gaugetest::gaugeTransformed(statestest::unitGauge(), g);
  const overlaptest::LowModes low = overlaptest::freeLowModes(g);
  Veltra::TheNamedObjMap::Instance().create<Veltra::EigenInfo>("ev");
  Veltra::EigenInfo& info = Veltra::TheNamedObjMap::Instance().getData<Veltra::EigenInfo>("ev");
  info.getEvectors() = low.vec;
  info.getEvalues().resize(low.vec.size());
  for (int i = 0; i < low.vec.size(); ++i)
    info.getEvalues()[i] = ZAM::Real(0.1 * gaugetest::toDouble(low.sign[i]));

  // Periodic links (the modes are constants); the interval leaves them out.
  const std::string bc = "<boundary>1 1 1 1</boundary>";
  auto periodic = [&](std::string g) {
    for (size_t at; (at = g.find("<boundary>1 1 1 -1</boundary>")) != std::string::npos;)
      g.replace(at, 29, bc);
    return g;
  };
  auto narrow = overlap(periodic(group(0.0, 0.75, 8.1, 12, "", 0.1)));
  auto wide = overlap(periodic(group(0.0, 0.1, 8.1, 20, "", 0.1)));
  auto si = statestest::xmlOf("<StateInfo><eigen_info_id>ev</eigen_info_id></StateInfo>");
  linoptest::State with, without;
  const std::string out = statestest::coutOf(
      [&] { with = linoptest::State(narrow->createState(u, *si, "/StateInfo")); });
  auto none = statestest::xmlOf("<StateInfo/>");
  const std::string out0 = statestest::coutOf(
      [&] { without = linoptest::State(wide->createState(u, *none, "/StateInfo")); });
  EXPECT_EQ(dynamic_cast<const Veltra::EigenConnectState&>(*with).getNEig(), 12);
  EXPECT_EQ(dynamic_cast<const Veltra::EigenConnectState&>(*without).getNEig(), 0);
  if (statestest::primary()) {
    EXPECT_NE(out.find("EV Check[11]: lambda="), std::string::npos) << out;
    EXPECT_NE(out0.find("No StateInfo Found: \n"), std::string::npos) << out0;
  }
  const LatticeFermion projected = apply(OpH(quiet([&] { return narrow->linOp(with); })), a,
                                         Veltra::PLUS);
  const LatticeFermion plain = apply(OpH(quiet([&] { return wide->linOp(without); })), a,
                                     Veltra::PLUS);
  EXPECT_LE(relNorm(projected, plain), 1e-6);
  // And the sign function of the projected state squares to one.
  const OpH E(quiet([&] { return narrow->lgamma5epsH(with); }));
  EXPECT_LE(relNorm(apply(E, apply(E, a, Veltra::PLUS), Veltra::MINUS), a), 1e-6);

  // The same pairs through an eigenvector file set give the same operator.
  Veltra::VeltraWilsonRitz_t h;
  {
    auto hx = statestest::xmlOf(
        "<h><Param><version>1</version><FermionAction><FermAct>UNPRECONDITIONED_WILSON"
        "</FermAct><Mass>0.1</Mass></FermionAction><nrow>4 4 4 8</nrow><rng><Seed><elem>1"
        "</elem><elem>0</elem><elem>0</elem><elem>0</elem></Seed></rng></Param><RitzParams>"
        "<Neig>12</Neig><RsdR>1e-06</RsdR><RsdA>1e-4</RsdA><RsdZero>1e-08</RsdZero><ProjApsiP>"
        "false</ProjApsiP><Ndummy>0</Ndummy><GammaFactor>0.1</GammaFactor><MaxKS>10</MaxKS>"
        "<MaxCG>10</MaxCG><MinKSIter>1</MinKSIter><MaxKSIter>10</MaxKSIter><Nrenorm>1</Nrenorm>"
        "</RitzParams><Cfg><cfg_type>UNIT</cfg_type><cfg_file>none</cfg_file></Cfg><Eigen>"
        "<eigen_file_stem>x</eigen_file_stem><eigen_volfmt>SINGLEFILE</eigen_volfmt></Eigen></h>");
    read(*hx, "/h", h);
  }
  h.eigen_io.eigen_file_stem = "ovact_ev_np" + std::to_string(ZAM::Layout::numNodes());
  statestest::coutOf([&] {
    Veltra::writeEigen(h, info.getEvalues(), info.getEvectors(), ZAM::Real(8.1), ZAM::ZAM_SERIAL);
  });
  Veltra::TheNamedObjMap::Instance().create<Veltra::EigenInfo>("ev_file");
  Veltra::EigenInfo& back =
      Veltra::TheNamedObjMap::Instance().getData<Veltra::EigenInfo>("ev_file");
  Veltra::VeltraWilsonRitz_t hb;
  statestest::coutOf([&] {
    Veltra::readEigen(hb, back.getEvalues(), back.getEvectors(), back.getLargest(),
                      h.eigen_io.eigen_file_stem, 12, ZAM::ZAM_SERIAL);
  });
  auto sif = statestest::xmlOf("<StateInfo><eigen_info_id>ev_file</eigen_info_id></StateInfo>");
  linoptest::State from_file;
  statestest::coutOf(
      [&] { from_file = linoptest::State(narrow->createState(u, *sif, "/StateInfo")); });
  const LatticeFermion via_file =
      apply(OpH(quiet([&] { return narrow->linOp(from_file); })), a, Veltra::PLUS);
  EXPECT_TRUE(linoptest::sameSites(via_file, projected, ZAM::all));
  Veltra::TheNamedObjMap::Instance().erase("ev_file");
  Veltra::TheNamedObjMap::Instance().erase("ev");
}

// ---- The other operators -----------------------------------------------------------------------
TEST_F(OverlapAction, ChiralSymmetryBreakingAndNormalOperators) {
  auto S = overlap(group(0.2, 0.5, 8.5, 20, "<RatPolyDegPrecond>8</RatPolyDegPrecond>"));
  const linoptest::State st = stateOf(*S);
  // Delta_L = (1 - eps^2)/4 vanishes to the fraction's accuracy.
  const LatticeFermion dl = apply(OpH(quiet([&] { return S->DeltaLs(st); })), a, Veltra::PLUS);
  EXPECT_LE(linoptest::norm(dl) / linoptest::norm(a), 1e-7);
  // lMdagM(state) and lMdagM(state, 0) are D^dag D; the chiral form its
  // block on a chiral source.
  const OpH D(quiet([&] { return S->linOp(st); }));
  const LatticeFermion DdD = apply(D, apply(D, a, Veltra::PLUS), Veltra::MINUS);
  EXPECT_LE(relNorm(apply(OpH(quiet([&] { return S->lMdagM(st); })), a, Veltra::PLUS), DdD),
            1e-12);
  EXPECT_LE(relNorm(apply(OpH(quiet([&] { return S->lMdagM(st, Veltra::Chirality(0)); })), a,
                          Veltra::PLUS),
                    DdD),
            1e-12);
  const LatticeFermion p = chiralPart(a, 1);
  const LatticeFermion block =
      apply(OpH(quiet([&] { return S->lMdagM(st, Veltra::CH_PLUS); })), p, Veltra::PLUS);
  EXPECT_LE(relNorm(block, chiralPart(apply(D, apply(D, p, Veltra::PLUS), Veltra::MINUS), 1)),
            1e-8);
  // The preconditioning operators use the degree-8 set: close to D, not D.
  const OpH P(quiet([&] { return S->linOpPrecondition(st); }));
  const double dp = relNorm(apply(P, a, Veltra::PLUS), apply(D, a, Veltra::PLUS));
  EXPECT_GT(dp, 1e-9);
  EXPECT_LT(dp, 1e-1);
  const std::string report = statestest::coutOf([&] { OpH(S->lgamma5epsHPrecondition(st)); });
  // The builders without a message of their own pass a state of another
  // kind on as std::bad_cast; the chirality-0 form needs no cast.
  const linoptest::State simple = linoptest::antiperiodicState(u);
  EXPECT_THROW(S->lgamma5epsHPrecondition(simple), std::bad_cast);
  EXPECT_THROW(S->lMdagM(simple, Veltra::CH_MINUS), std::bad_cast);
  if (statestest::primary()) {
    EXPECT_NE(report.find("PartFrac Preconditioner 4d n=8 scale="), std::string::npos);
    EXPECT_NE(report.find("Leaving Init!\n"), std::string::npos);
  }
}

TEST_F(OverlapAction, SolvedGuessTakesNoIteration) {
  const double m = 0.3;
  auto S = overlap(group(m));
  const linoptest::State st = stateOf(*S);
  Handle<const Veltra::SystemSolver<LatticeFermion>> tight(
      quiet([&] { return S->qprop(st, solvertest::invertParam(solvertest::cgGroup(1e-9, 500))); }));
  Handle<const Veltra::SystemSolver<LatticeFermion>> loose(
      quiet([&] { return S->qprop(st, solvertest::invertParam(solvertest::cgGroup(1e-6, 500))); }));
  LatticeFermion psi = ZAM::zero;
  statestest::coutOf([&] { (*tight)(psi, a); });
  // D^-1 a as the start of a looser solve: nothing to do, the subtracted
  // solution again.
  LatticeFermion guess = ZAM::Real(1 - m) * psi + a, again = guess;
  Veltra::SystemSolverResults_t res;
  statestest::coutOf([&] { res = (*loose)(again, a); });
  EXPECT_EQ(res.n_count, 0);
  EXPECT_TRUE(res.converged);
  EXPECT_LE(relNorm(again, psi), 1e-12);
}

// ---- Several masses ----------------------------------------------------------------------------
TEST_F(OverlapAction, MultiMassSolveEqualsSingleMassSolves) {
  const std::vector<double> ms = {0.0, 0.1, 0.4};
  ZAM::multi1d<ZAM::Real> masses(int(ms.size()));
  for (size_t i = 0; i < ms.size(); ++i) masses[int(i)] = ZAM::Real(ms[i]);
  auto S0 = overlap(group(0.0));
  const linoptest::State st = stateOf(*S0);
  const Veltra::GroupXML_t inv = solvertest::invertParam(
      "<invType>CG_INVERTER</invType><RsdCG>1e-10 1e-10 1e-10</RsdCG><MaxCG>500</MaxCG>");
  for (const LatticeFermion& chi : {a, chiralPart(a, -1)}) {
    std::vector<ZAM::multi1d<LatticeFermion>> sol(5);
    for (int n_soln = 1; n_soln <= 4; ++n_soln) {
      int ncg = 0;
      statestest::coutOf([&] { S0->multiQprop(sol[n_soln], masses, st, chi, inv, n_soln, ncg); });
      EXPECT_EQ(sol[n_soln].size(), n_soln == 3 ? 6 : 3);
      EXPECT_GT(ncg, 0);
    }
    for (size_t i = 0; i < ms.size(); ++i) {
      auto S = overlap(group(ms[i]));
      Handle<const Veltra::SystemSolver<LatticeFermion>> solver(quiet(
          [&] { return S->qprop(st, solvertest::invertParam(solvertest::cgGroup(1e-10, 500))); }));
      LatticeFermion psi = ZAM::zero;
      statestest::coutOf([&] { (*solver)(psi, chi); });
      const int k = int(i);
      const double m = ms[i];
      const OpH Dm(quiet([&] { return S->linOp(st); }));
      EXPECT_LE(relNorm(sol[1][k], psi), 1e-6) << "mass " << m;
      // n_soln 2 comes from D: (D^dag)^-1 chi, so D^dag ((1 - m) x + chi) = chi.
      const LatticeFermion x2 = ZAM::Real(1 - m) * sol[2][k] + chi;
      EXPECT_LE(relNorm(apply(Dm, x2, Veltra::MINUS), chi), 1e-7) << "mass " << m;
      EXPECT_TRUE(linoptest::sameSites(sol[3][k], sol[1][k], ZAM::all));
      EXPECT_TRUE(linoptest::sameSites(sol[3][3 + k], sol[2][k], ZAM::all));
      // n_soln 4: 4 (4 D^dag D + shift)^-1 chi / (1 - m^2) = (D(m)^dag
      // D(m))^-1 chi (D^dag D = (D + D^dag)/2 at m = 0), so D(m)^dag of it
      // is D(m)^-1 chi.
      const LatticeFermion y = apply(Dm, sol[4][k], Veltra::MINUS);
      const LatticeFermion sub = ZAM::Real(1 / (1 - m)) * (y - chi);
      EXPECT_LE(relNorm(sub, psi), 1e-6) << "mass " << m;
    }
  }
}

}  // namespace
