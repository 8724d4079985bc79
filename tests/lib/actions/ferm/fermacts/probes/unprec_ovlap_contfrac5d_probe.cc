// Fatal paths of the unpreconditioned continued-fraction overlap action, its
// operators and its solver, one per mode, on a 4^3 x 4 lattice: each mode
// must print its message and end the job, so "probe done" on the standard
// output means it did not.
//   unprec_ovlap_contfrac5d_probe MODE
#include <string>

#include "unprec_ovlap_contfrac5d_test_util.h"

using namespace unpreccftest;

namespace {

// Owns the raw pointer that linOp and linOpPV return, at a type that still offers deriv, which the
// force mode calls.
typedef Veltra::Handle<const Veltra::DiffLinOpArray> DiffHandle;
typedef ZAM::multi1d<LatticeFermion> Slices;

// Slice s takes seed + s, so neighbouring seeds overlap: five slices from 83 use 83 to 87 and five
// from 84 use 84 to 88. That is enough for modes that only have to reach a failure.
Slices randomSlices(int n5, unsigned seed) {
  Slices f(n5);
  for (int s = 0; s < n5; ++s) f[s] = randomFermion(seed + unsigned(s));
  return f;
}

// A state of S on random links carrying two eigenpairs.
State withPairs(const UnprecOvlapContFrac5DFermActArray& S) {
  Veltra::OverlapConnectState::Values lambda(2);
  lambda[0] = ZAM::Real(0.3);
  lambda[1] = ZAM::Real(-0.4);
  Veltra::OverlapConnectState::Vectors ev(2);
  // The vectors are random fields, not solutions that belong to lambda. The modes need a state
  // that holds low modes, not one whose projection is right.
  for (int j = 0; j < 2; ++j) ev[j] = randomFermion(80 + j);
  return State(S.createState(statestest::randomGauge(81), lambda, ev, ZAM::Real(6)));
}

// Takes the slice count from the operator, so the source fits whatever degree the action was read
// with.
void applied(const Veltra::LinearOperatorArray<LatticeFermion>& M) {
  Slices chi;
  M(chi, randomSlices(M.size(), 82), PLUS);
}

const std::string kTwoAux = kAux + kAux;
const std::string kEvenOddAux =
    "<AuxFermAct><FermAct>WILSON</FermAct><Mass>0.5</Mass>" + kBoundary + "</AuxFermAct>";

// In the entries below contFracGroup takes the degree, the mass, the approximation and the
// auxiliary action, in that order: (1, 0.1) spoils the degree and (5, 1) the mass.
const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--degree-one", [] { contFrac(contFracGroup(1, 0.1)); }},
      {"--mass-one", [] { contFrac(contFracGroup(5, 1)); }},
      {"--zolotarev-max-zero",
       [] { contFrac(contFracGroup(5, 0.1, zolotarevApproximation(0.1, 0))); }},
      {"--tanh",
       [] { contFrac(contFracGroup(5, 0.1, "<ApproximationType>TANH</ApproximationType>")); }},
      {"--no-aux", [] { contFrac(contFracGroup(5, 0.1, "", "")); }},
      {"--two-aux", [] { contFrac(contFracGroup(5, 0.1, "", kTwoAux)); }},
      {"--even-odd-aux", [] { contFrac(contFracGroup(5, 0.1, "", kEvenOddAux)); }},
      {"--state-refused",
       [] {
         // The group is a good one; the refusal has to come from createState, which is handed -1
         // as its second argument.
         contFrac(contFracGroup(5, 0.1))->createState(statestest::unitGauge(), ZAM::Real(-1));
       }},
      {"--state-kind",
       [] {
         const ContFrac S = contFrac(contFracGroup(5, 0.1));
         // The state comes from a helper and not from S->createState, so it is not of the kind
         // this action makes. The delete frees the operator should linOp return after all.
         delete S->linOp(linoptest::antiperiodicState(statestest::unitGauge()));
       }},
      {"--pv-low-modes",
       [] {
         const ContFrac S = contFrac(contFracGroup(5, 0.1, zolotarevApproximation(0.1, 6)));
         // The temporary handle lives to the end of the full expression, so the operator outlasts
         // its use in applied.
         applied(*DiffHandle(S->linOpPV(withPairs(*S))));
       }},
      {"--force-low-modes",
       [] {
         const ContFrac S = contFrac(contFracGroup(5, 0.1, zolotarevApproximation(0.1, 6)));
         const DiffHandle H(S->linOp(withPairs(*S)));
         Veltra::LinkFields dU;
         // The target is deriv, so the operator is built first from the same kind of state. Both
         // fields have five slices to match the degree of 5.
         H->deriv(dU, randomSlices(5, 83), randomSlices(5, 84), PLUS);
       }},
      {"--linop4d",
       [] {
         const ContFrac S = contFrac(contFracGroup(5, 0.1));
         S->DeltaLs(State(S->createState(statestest::unitGauge())), invertParam(cgGroup(1e-8, 10)));
       }},
      {"--unconverged",
       [] {
         const ContFrac S = contFrac(contFracGroup(5, 0.1, zolotarevApproximation(0.5, 8)));
         // Two iterations against a tolerance of 1e-12 on random links leave the solve far from
         // converged.
         const Veltra::Handle<const Veltra::SystemSolver<LatticeFermion>> Q(S->qprop(
             State(S->createState(statestest::randomGauge(85))), invertParam(cgGroup(1e-12, 2))));
         LatticeFermion psi = ZAM::zero;
         (*Q)(psi, randomFermion(86));
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 4}, [] { Veltra::WilsonTypeFermActs5DEnv::registerAll(); }, modes());
}
