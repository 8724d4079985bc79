// Fatal paths of the asqtad action, operators and solve, one per mode, on
// a 4^3 x 8 lattice: each mode must print its message and end the job, so
// "probe done" on the standard output means it did not.
//   asqtad_probe MODE
#include <limits>
#include <string>

#include "asqtad_test_util.h"
#include "probe_test_util.h"

using namespace asqtadtest;

namespace {

// Builds the solver group by hand: id repeats the invType text and path names the root element of
// xml, so the three fields have to change together. The residual is fixed at 1e-12; the iteration
// limit is the caller's choice.
Veltra::GroupXML_t cg(int maxcg) {
  Veltra::GroupXML_t inv;
  inv.xml = "<InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-12</RsdCG><MaxCG>" +
            std::to_string(maxcg) + "</MaxCG></InvertParam>";
  inv.id = "CG_INVERTER";
  inv.path = "/InvertParam";
  return inv;
}

// The state comes from the action's own createState on random links, so the modes using it hand
// the operators the state kind that the action makes; --state-kind departs from this.
State hotState(const Veltra::AsqtadFermAct& S) {
  return State(S.createState(statestest::randomGauge(3)));
}

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--mass-zero", [] { action(0, 1); }},
      {"--mass-negative", [] { action(-0.5, 1); }},
      {"--mass-nan", [] { action(std::numeric_limits<double>::quiet_NaN(), 1); }},
      {"--u0-zero", [] { action(0.1, 0); }},
      {"--too-many-iterations",
       [] {
         auto S = action(0.1, 1);
         // Three iterations against a target of 1e-12 on random links leave the solve short, so
         // the mode depends on applying the solver below, not on making it.
         Veltra::Handle<const Veltra::SystemSolver<SF>> solver(S->qprop(hotState(*S), cg(3)));
         SF psi = ZAM::zero;
         (*solver)(psi, randomFermion(4));
       }},
      {"--state-kind",
       [] {
         auto S = action(0.1, 1);
         // Calls the object behind getCreateState() directly and so bypasses S->createState, which
         // gives linOp a state that is not made the way hotState makes it.
         State plain(S->getCreateState()(statestest::unitGauge()));
         delete S->linOp(plain);
       }},
      {"--linop-deriv",
       [] {
         auto S = action(0.1, 1);
         Veltra::Handle<Veltra::AsqtadLinOp> M(S->linOp(hotState(*S)));
         Gauge f(ZAM::Nd);
         M->deriv(f, randomFermion(5), randomFermion(6), Veltra::PLUS);
       }},
      {"--mdagm-deriv",
       [] {
         auto S = action(0.1, 1);
         Veltra::Handle<Veltra::AsqtadMdagM> N(S->lMdagM(hotState(*S)));
         Gauge f(ZAM::Nd);
         N->deriv(f, randomFermion(5), randomFermion(6), Veltra::PLUS);
       }},
      {"--dslash-deriv",
       [] {
         auto S = action(0.1, 1);
         Veltra::ZAMStaggeredDslash D(asqtadState(hotState(*S)));
         Gauge f(ZAM::Nd);
         D.deriv(f, randomFermion(5), randomFermion(6), Veltra::PLUS, 0);
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 8}, [] {}, modes());
}
