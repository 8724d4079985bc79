// Fatal paths of the even-odd continued-fraction overlap action, its
// operators and its solver, one per mode, on a 4^4 lattice: each mode must
// print its message and end the job, so "probe done" on the standard
// output means it did not.
//   contfrac_fermact_probe MODE
#include <string>

#include "contfrac_fermacts_test_util.h"

using namespace contfractest;

namespace {

const linoptest::State& hotState(const Veltra::WilsonFermionAction& S) {
  static const linoptest::State s = stateOf(S, statestest::randomGauge(733));
  return s;
}

// The first operator of the action of this group.
void firstOperator(const std::string& group) {
  auto S = action5D(group);
  Veltra::Handle<const ArrayOp> M(S->linOp(hotState(*S)));
}

// One propagator solve of the action of this group with at most max_cg
// iterations.
void solve(const std::string& group, int max_cg) {
  auto S = action5D(group);
  Veltra::Handle<Veltra::SystemSolver<LatticeFermion>> Q(
      S->qprop(hotState(*S), invertParam(cgGroup(1e-12, max_cg))));
  LatticeFermion psi = ZAM::zero;
  (*Q)(psi, linoptest::randomFermion(95));
}

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--cf-degree-one", [] { action(cfGroup(0.1, 1, zolotarev(0.1, 2))); }},
      {"--cf-mass-one", [] { action(cfGroup(1, 5, zolotarev(0.1, 2))); }},
      {"--cf-zolotarev-max-zero", [] { action(cfGroup(0.1, 5, zolotarev(0.1, 0))); }},
      {"--cf-tanh",
       [] { action(cfGroup(0.1, 5, "<ApproximationType>TANH</ApproximationType>")); }},
      {"--cf-no-over-mass",
       [] {
         action("<FermAct>OVERLAP_CONTINUED_FRACTION_5D</FermAct><Mass>0.1</Mass>"
                "<RatPolyDeg>5</RatPolyDeg>" +
                kBoundary);
       }},
      {"--cf-zero-pivot", [] { firstOperator(cfGroup(0.1, 5, zolotarev(0.1, 2), 4)); }},
      {"--cf-unconverged", [] { solve(cfGroup(0.1, 5, zolotarev(0.2, 6)), 3); }},
      {"--cf-linop4d",
       [] {
         auto S = action5D(cfGroup(0.1, 5, zolotarev(0.1, 2)));
         Veltra::Handle<Veltra::LinearOperator<LatticeFermion>> D(
             S->linOp4D(hotState(*S), ZAM::Real(0.1), invertParam(cgGroup(1e-10, 100))));
       }},
      {"--cf-deltals",
       [] {
         auto S = action5D(cfGroup(0.1, 5, zolotarev(0.1, 2)));
         Veltra::Handle<Veltra::LinearOperator<LatticeFermion>> D(
             S->DeltaLs(hotState(*S), invertParam(cgGroup(1e-10, 100))));
       }},
      {"--pv-n5-two",
       [] {
         const ZAM::multi1d<ZAM::Real> alpha(1), beta(2);
         auto S = action5D(cfGroup(0.1, 5, zolotarev(0.1, 2)));
         Veltra::EvenOddPrecOvlapContFrac5DPVLinOpArray PV(hotState(*S), ZAM::Real(0.1),
                                                           ZAM::Real(1.5), 2, ZAM::Real(1),
                                                           alpha, beta, false);
       }},
      {"--cf-short-beta",
       [] {
         const ZAM::multi1d<ZAM::Real> alpha(4), beta(4);
         auto S = action5D(cfGroup(0.1, 5, zolotarev(0.1, 2)));
         Veltra::ZAMEvenOddPrecOvlapContFrac5DLinOpArray M(hotState(*S), ZAM::Real(0.1),
                                                           ZAM::Real(1.5), 5, ZAM::Real(1),
                                                           alpha, beta, false);
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 4}, [] { Veltra::WilsonTypeFermActs5DEnv::registerAll(); }, modes());
}
