// Fatal paths of the ovext actions, their tuning strategies and solvers,
// one per mode, on a 4^4 lattice: each mode must print its message and end
// the job, so "probe done" on the standard output means it did not.
//   ovext_fermact_probe MODE
#include <string>

#include "ovext_fermacts_test_util.h"

using namespace ovexttest;

namespace {

// The starting record of the modes that go through ovextGroup: a range of 0.1 to 7.0 and, by
// default, the Neuberger strategy, with the other fields as OvExtParams sets them. A mode then
// spoils a single field of it.
OvExtParams zolotarev(const std::string& strategy = strategyPart("OVEXT_NEUBERGER_STRATEGY")) {
  OvExtParams a;
  a.approximation = zolotarevPart(0.1, 7.0);
  a.strategy = strategy;
  return a;
}

// The action of the key with the parameters changed by f.
template <class F>
void readAction(const std::string& key, F f) {
  // A fresh local record that f gets by reference, so a change made for one mode cannot reach
  // another.
  OvExtParams a = zolotarev();
  f(a);
  action(ovextGroup(key, a));
}

// One four-dimensional solve of the action with at most max_cg iterations.
void solve(const std::string& key, int max_cg) {
  auto S = action5D(ovextGroup(key, zolotarev()));
  Veltra::Handle<const Veltra::SystemSolver<LatticeFermion>> Q(
      S->qprop(stateOf(*S, statestest::unitGauge()), invertParam(cgGroup(1e-12, max_cg))));
  // psi starts at zero and the source is random: a zero source would already be solved by psi = 0,
  // and the iteration limit would never be reached.
  LatticeFermion psi = ZAM::zero;
  (*Q)(psi, randomFermion(5));
}

// The table pairs each command-line word with a function. Building it runs none of them, which
// matters because main evaluates modes() as an argument, before runProbeModes is entered; anything
// that needs a lattice has to stay inside the lambdas.
const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--degree-one", [] { readAction("OVEXT", [](OvExtParams& a) { a.degree = 1; }); }},
      {"--mass-one",
       [] { readAction("UNPRECONDITIONED_OVEXT", [](OvExtParams& a) { a.mass = 1; }); }},
      {"--approx-max-zero",
       [] {
         // The range runs from 0.1 to 0, so the ratio of its lower to its upper end would be a
         // division by zero.
         readAction("OVEXT", [](OvExtParams& a) { a.approximation = zolotarevPart(0.1, 0); });
       }},
      {"--tanh",
       [] {
         readAction("UNPRECONDITIONED_OVEXT", [](OvExtParams& a) {
           a.approximation = "<ApproximationType>TANH</ApproximationType>";
         });
       }},
      {"--no-b5",
       [] {
         // Written out by hand instead of through ovextGroup, to leave b5 out while c5, the
         // masses, the degree, the approximation, the strategy and the boundary are still given.
         action("<FermAct>OVEXT</FermAct><OverMass>1.5</OverMass><c5>1</c5><Mass>0.1</Mass>"
                "<RatPolyDeg>5</RatPolyDeg>" +
                zolotarevPart(0.1, 7.0) + strategyPart("OVEXT_NEUBERGER_STRATEGY") + kBoundary);
       }},
      {"--no-approximation-type",
       [] { readAction("OVEXT", [](OvExtParams& a) { a.approximation = ""; }); }},
      {"--tuning-constant-zero",
       [] {
         readAction("OVEXT", [](OvExtParams& a) {
           // The constant is present here but 0; the next mode names a strategy and gives no
           // constant at all.
           a.strategy = strategyPart("OVEXT_DIVIDE_BY_CONSTANT_TIMES_RESP_STRATEGY", "0");
         });
       }},
      {"--tuning-constant-missing",
       [] {
         readAction("OVEXT", [](OvExtParams& a) {
           a.strategy = strategyPart("OVEXT_CONSTANT_STRATEGY");
         });
       }},
      {"--negative-weights",
       [] {
         readAction("OVEXT", [](OvExtParams& a) {
           a.strategy = strategyPart("OVEXT_CONSTANT_STRATEGY", "-1");
         });
       }},
      {"--zero-residue",
       [] {
         // The strategy is called directly, with arrays for two poles set by hand, so neither an
         // action nor a gauge field takes part.
         Veltra::OvExtNeubergerStrategy S;
         ZAM::multi1d<ZAM::Real> beta, resP(2), rootQ(2);
         resP[0] = 0.5;
         // Only the second residue is zero; the first is 0.5, so a check of the first element
         // alone would let this input through.
         resP[1] = 0;
         rootQ = ZAM::Real(1.0);
         S(beta, ZAM::Real(0.0), resP, rootQ, ZAM::Real(0.1));
       }},
      {"--operator-mass-one",
       [] {
         ZAM::multi1d<ZAM::Real> one(1);
         one = ZAM::Real(0.5);
         // The operator is constructed directly, past the action's own check of its mass. Of the
         // four numbers that end the argument list, the second is the mass: 1.0 here, against 0.1
         // in the next mode.
         Veltra::UnprecOvExtLinOpArray M(stateOf(*action5D(ovextGroup("OVEXT", zolotarev())),
                                                 statestest::unitGauge()),
                                         1, ZAM::Real(0.1), one, one, one, ZAM::Real(1.5),
                                         ZAM::Real(1.0), ZAM::Real(1.0), ZAM::Real(1.0));
       }},
      {"--operator-negative-root",
       [] {
         ZAM::multi1d<ZAM::Real> one(1), minus(1);
         one = ZAM::Real(0.5);
         // The negative value goes into the second of the three coefficient arrays only, and the
         // mass is back at 0.1, so this mode does not trip over the mass instead.
         minus = ZAM::Real(-0.5);
         Veltra::EvenOddPrecOvExtLinOpArray M(
             stateOf(*action5D(ovextGroup("OVEXT", zolotarev())), statestest::unitGauge()), 1,
             ZAM::Real(0.1), one, minus, one, ZAM::Real(1.5), ZAM::Real(0.1), ZAM::Real(1.0),
             ZAM::Real(1.0));
       }},
      {"--eo-unconverged", [] { solve("OVEXT", 3); }},
      {"--unprec-unconverged", [] { solve("UNPRECONDITIONED_OVEXT", 3); }},
      {"--linop-pv",
       [] {
         auto S = action5D(ovextGroup("OVEXT", zolotarev()));
         // The operator is never applied, so the message has to come from linOpPV itself. The same
         // holds for the two modes below that ask for a hermitian operator and for DeltaLs.
         Veltra::Handle<const ArrayOp> M(S->linOpPV(stateOf(*S, statestest::unitGauge())));
       }},
      {"--eo-hermitian",
       [] {
         auto S = action5D(ovextGroup("OVEXT", zolotarev()));
         Veltra::Handle<const ArrayOp> M(S->hermitianLinOp(stateOf(*S, statestest::unitGauge())));
       }},
      {"--delta-ls",
       [] {
         auto S = action5D(ovextGroup("UNPRECONDITIONED_OVEXT", zolotarev()));
         Veltra::Handle<const Veltra::LinearOperator<LatticeFermion>> D(S->DeltaLs(
             stateOf(*S, statestest::unitGauge()), invertParam(cgGroup(1e-10, 100))));
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 4}, [] { Veltra::WilsonTypeFermActs5DEnv::registerAll(); }, modes());
}
