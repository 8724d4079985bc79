// The low modes that RITZ_KS_HERM_WILSON stores, used by the overlap action
// that names them, on a 4^4 weak field (periodic, so that the Wilson
// operator of mass 0.02 has a cluster of 8 eigenvalues of H = gamma5 M
// near +-0.05 and +-0.12, well below the rest), on 1, 2 and 4 processes:
//  - the measurement stores, under eigen_id, 8 valid pairs that are
//    eigenpairs of the auxiliary action's H (|H v - lambda v| to the
//    tolerance, orthonormal) and the largest |eigenvalue| of H;
//  - the OVERLAP_PARTIAL_FRACTION_4D propagator on the state naming them
//    equals the one on the state without them, to the solver tolerance
//    (the sign function's interval reaches below the lowest mode, so both
//    are the same overlap operator), both true residuals meet the
//    tolerance, and with the modes projected the solve needs no more outer
//    iterations and far fewer inner ones (the inner multi-shift solves no
//    longer meet the low modes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>

#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/ferm/fermacts/ovlap_partfrac4d_fermact_w.h"
#include "core/named_objmap.h"
#include "fermact_test_util.h"
#include "gauge_test_util.h"
#include "inline_test_util.h"
#include "io/eigen_info.h"
#include "reference_dslash_test_util.h"
#include "solver_test_util.h"
#include "util/gauge/weak_field.h"
#include "zam.h"

using linoptest::Cd;
using ZAM::LatticeFermion;
using ZAM::multi1d;

namespace {

const double kAuxMass = 0.02, kMass = 0.1, kRsd = 1e-8;
const int kNeig = 8;
const char kBC[] = "<boundary>1 1 1 1</boundary>";

std::string wilson() {
  std::ostringstream os;
  os << "<FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>" << kAuxMass << "</Mass>" << kBC;
  return os.str();
}

std::string ritzEntry() {
  std::ostringstream os;
  os << "<elem><Name>RITZ_KS_HERM_WILSON</Name><Frequency>1</Frequency><Param><version>1"
     << "</version><FermionAction>" << wilson() << "</FermionAction><RitzParams><Neig>"
     << kNeig << "</Neig><RsdR>1e-9</RsdR><RsdA>1e-9</RsdA><RsdZero>1e-12</RsdZero>"
     << "<ProjApsiP>true</ProjApsiP><Ndummy>2</Ndummy><GammaFactor>0.1</GammaFactor>"
     << "<MaxKS>100</MaxKS><MaxCG>5000</MaxCG><MinKSIter>1</MinKSIter><MaxKSIter>100"
     << "</MaxKSIter><Nrenorm>10</Nrenorm></RitzParams></Param><NamedObject><gauge_id>weak"
     << "</gauge_id><eigen_id>low</eigen_id></NamedObject></elem>";
  return os.str();
}

// The overlap action of mass kMass on the auxiliary Wilson action, with its
// sign function approximated on [lo, hi].
Veltra::Handle<Veltra::WilsonTypeFermAction> overlap(double lo, double hi) {
  std::ostringstream os;
  os.precision(17);
  os << "<FermAct>OVERLAP_PARTIAL_FRACTION_4D</FermAct><Mass>" << kMass << "</Mass>"
     << "<RatPolyDeg>24</RatPolyDeg><ApproxMin>" << lo << "</ApproxMin><ApproxMax>" << hi
     << "</ApproxMax><InnerSolve><MaxCG>5000</MaxCG><RsdCG>1e-12</RsdCG></InnerSolve>"
     << "<IsChiral>false</IsChiral><AuxFermAct>" << wilson() << "</AuxFermAct>" << kBC;
  Veltra::Handle<Veltra::WilsonTypeFermAction> a;
  inlinetest::printed([&] { a = fermacttest::action4D(os.str()); });
  return a;
}

// The sum of the inner iteration counts the overlap operator printed.
int innerIterations(const std::string& text) {
  static const std::regex line("Overlap Inner Solve \\([a-z_]+\\): ([0-9]+) iterations");
  int n = 0;
  for (std::sregex_iterator i(text.begin(), text.end(), line), end; i != end; ++i)
    n += std::stoi((*i)[1]);
  return n;
}

struct Solve {
  LatticeFermion x;  // D^-1 chi
  int outer = 0, inner = 0;
  double trueResidual = 0;  // |D x - chi| / |chi|
};

Solve solve(const Veltra::WilsonTypeFermAction& S, const linoptest::State& st,
            const LatticeFermion& chi) {
  Veltra::Handle<const Veltra::SystemSolver<LatticeFermion>> solver;
  Veltra::Handle<const Veltra::LinearOperator<LatticeFermion>> D;
  inlinetest::printed([&] {
    solver = Veltra::Handle<const Veltra::SystemSolver<LatticeFermion>>(
        S.qprop(st, solvertest::invertParam(solvertest::cgGroup(kRsd, 1000))));
    D = Veltra::Handle<const Veltra::LinearOperator<LatticeFermion>>(S.linOp(st));
  });
  Solve out;
  LatticeFermion psi = ZAM::zero;
  Veltra::SystemSolverResults_t res;
  const std::string text = inlinetest::printed([&] { res = (*solver)(psi, chi); });
  EXPECT_TRUE(res.converged);
  out.outer = res.n_count;
  out.inner = innerIterations(text);
  // The solver returns the subtracted solution: D^-1 chi = (1 - m) psi + chi.
  out.x = ZAM::Real(1 - kMass) * psi + chi;
  LatticeFermion r;
  inlinetest::printed([&] { (*D)(r, out.x, Veltra::PLUS); });
  r -= chi;
  out.trueResidual = linoptest::norm(r) / linoptest::norm(chi);
  return out;
}

struct RitzOverlap : public ::testing::Test {
  RitzOverlap() {
    gaugetest::ensureLayout(4, 4, 4, 4);
    ZAM::Seed seed = 31;
    ZAM::RNG::setrn(seed);
    Veltra::weakField(u);
    inlinetest::store("weak", u, "<weak/>");
  }
  ~RitzOverlap() override {
    Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
    for (const char* id : {"weak", "low"})
      if (map.check(id)) map.erase(id);
  }
  multi1d<ZAM::LatticeColorMatrix> u;
};

TEST_F(RitzOverlap, StoredLowModesProjectedInTheOverlapPropagator) {
  auto list = inlinetest::readList(ritzEntry());
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "elem");
  inlinetest::printed([&] { (*list[0])(0, out); });
  ZAM::pop(out);

  // The stored pairs: eigenpairs of the auxiliary H, orthonormal.
  const Veltra::EigenInfo& info =
      Veltra::TheNamedObjMap::Instance().getData<Veltra::EigenInfo>("low");
  ASSERT_EQ(info.getEvalues().size(), kNeig);
  ASSERT_EQ(info.getEvectors().size(), kNeig);
  auto aux = fermacttest::action4D(wilson());
  const linoptest::State aux_state = fermacttest::stateOf(*aux, u);
  Veltra::Handle<const Veltra::LinearOperator<LatticeFermion>> H(aux->hermitianLinOp(aux_state));
  double lo = 1e30, top = 0;
  for (int i = 0; i < kNeig; ++i) {
    const double l = gaugetest::toDouble(info.getEvalues()[i]);
    LatticeFermion r;
    (*H)(r, info.getEvectors()[i], Veltra::PLUS);
    r -= ZAM::Real(l) * info.getEvectors()[i];
    EXPECT_LE(linoptest::norm(r), 1e-6 * std::fabs(l)) << i;
    for (int j = 0; j <= i; ++j)
      EXPECT_NEAR(std::abs(linoptest::inner(info.getEvectors()[j], info.getEvectors()[i]) -
                           Cd(i == j)),
                  0, 1e-10);
    lo = std::min(lo, std::fabs(l));
    top = std::max(top, std::fabs(l));
  }
  const double largest = gaugetest::toDouble(info.getLargest());
  EXPECT_GT(largest, 4 * top);

  // One action, its interval reaching below the lowest mode, on a state
  // naming the stored modes and on one without.
  auto S = overlap(0.95 * lo, 1.05 * largest);
  linoptest::State with, without;
  inlinetest::printed([&] {
    with = linoptest::State(S->createState(
        u, *statestest::xmlOf("<StateInfo><eigen_info_id>low</eigen_info_id></StateInfo>"),
        "/StateInfo"));
    without =
        linoptest::State(S->createState(u, *statestest::xmlOf("<StateInfo/>"), "/StateInfo"));
  });
  ASSERT_EQ(dynamic_cast<const Veltra::EigenConnectState&>(*with).getNEig(), kNeig);
  ASSERT_EQ(dynamic_cast<const Veltra::EigenConnectState&>(*without).getNEig(), 0);

  const LatticeFermion chi = linoptest::randomFermion(5);
  const Solve a = solve(*S, with, chi), b = solve(*S, without, chi);
  EXPECT_LE(a.trueResidual, 10 * kRsd);
  EXPECT_LE(b.trueResidual, 10 * kRsd);
  // |D^-1| <= 1/m: two solutions within the tolerance lie within 2/m of it.
  const LatticeFermion d = a.x - b.x;
  EXPECT_LE(linoptest::norm(d) / linoptest::norm(chi), 2 * kRsd / kMass);
  // The outer operator is the same overlap; the inner solves no longer
  // meet the low modes.
  EXPECT_LE(a.outer, b.outer);
  if (ZAM::Layout::primaryNode()) {  // the counts are the primary node's text
    EXPECT_LT(a.inner, 3 * b.inner / 4);
  }
}

}  // namespace
