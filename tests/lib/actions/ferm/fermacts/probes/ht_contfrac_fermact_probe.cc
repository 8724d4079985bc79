// Fatal paths of the HT continued-fraction actions and their propagator
// solvers, one per mode, on a 4^4 lattice: each mode must print its
// message and end the job, so "probe done" on the standard output means it
// did not.
//   ht_contfrac_fermact_probe MODE
#include <string>

#include "ht_contfrac_fermacts_test_util.h"

using namespace httest;

namespace {

const std::string kKernel = kernelOf(1.5, 0.5), kZolo = zolotarevOn(0.2, 3);

// The defaults form a baseline of mass 0.1 and degree 4 with the kernel and approximation above,
// and a mode replaces one of them: --degree-one passes 1 for the degree, --no-c5 a kernel text
// with b5 alone. The 1.4 is fixed here, so no mode can vary it through this helper.
Action5D htAction(const char* key, double mass = 0.1, int degree = 4,
                  const std::string& kernel = kKernel, const std::string& approx = kZolo) {
  return action5D(htGroup(key, 1.4, mass, degree, kernel, approx));
}
State unitState(const Action5D& S) { return State(S->createState(statestest::unitGauge())); }

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--degree-one", [] { htAction(kEo, 0.1, 1); }},
      {"--unprec-degree-zero", [] { htAction(kUnprec, 0.1, 0); }},
      {"--mass-one", [] { htAction(kUnprec, 1.0); }},
      {"--zolotarev-max-zero", [] { htAction(kEo, 0.1, 4, kKernel, zolotarevOn(0.2, 0)); }},
      {"--tanh",
       [] { htAction(kUnprec, 0.1, 4, kKernel, "<ApproximationType>TANH</ApproximationType>"); }},
      {"--no-c5", [] { htAction(kEo, 0.1, 4, "<b5>1.5</b5>"); }},
      {"--unprec-no-b5", [] { htAction(kUnprec, 0.1, 4, "<c5>0.5</c5>"); }},
      {"--pv", [] { htAction(kEo)->linOpPV(unitState(htAction(kEo))); }},
      {"--unprec-pv", [] { htAction(kUnprec)->linOpPV(unitState(htAction(kUnprec))); }},
      {"--hermitian", [] { htAction(kEo)->hermitianLinOp(unitState(htAction(kEo))); }},
      {"--linop4d",
       [] {
         // Two actions are made here: one is asked for the operator, the other just makes the
         // state. Both temporaries last to the end of the full expression, so neither goes away
         // during the call.
         htAction(kUnprec)->linOp4D(unitState(htAction(kUnprec)), ZAM::Real(0.1),
                                    invertParam(cgGroup(1e-8, 100)));
       }},
      {"--deltals",
       [] { htAction(kEo)->DeltaLs(unitState(htAction(kEo)), invertParam(cgGroup(1e-8, 100))); }},
      {"--unprec-deltals",
       [] {
         htAction(kUnprec)->DeltaLs(unitState(htAction(kUnprec)), invertParam(cgGroup(1e-8, 100)));
       }},
      {"--deriv",
       [] {
         auto S = htAction(kEo);
         Veltra::Handle<const Veltra::DiffLinOpArray> M(S->linOp(unitState(S)));
         Veltra::LinkFields dU;
         // One four-dimensional field for each of the S->size() entries, zeroed below, so deriv
         // gets defined input of the action's own length; the same x serves as both fermion
         // arguments.
         ZAM::multi1d<LatticeFermion> x(S->size());
         x = ZAM::zero;
         M->deriv(dU, x, x, Veltra::PLUS);
       }},
      {"--unconverged", [] { driveOnUnitLinks(htGroup(kEo, 1.4, 0.1, 4, kKernel, kZolo), 0, 2); }},
      {"--unprec-unconverged",
       [] { driveOnUnitLinks(htGroup(kUnprec, 1.4, 0.1, 4, kKernel, kZolo), 0, 2); }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  // The setup callback registers the five-dimensional actions, which has to happen before a mode
  // can make one by its key.
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 4}, [] { Veltra::WilsonTypeFermActs5DEnv::registerAll(); }, modes());
}
