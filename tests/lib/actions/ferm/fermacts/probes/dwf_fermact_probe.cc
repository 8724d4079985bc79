// Fatal paths of the domain-wall actions and their propagator drivers, one
// per mode, on a 4^3 x 4 lattice: each mode must print its message and end
// the job, so "probe done" on the standard output means it did not.
//   dwf_fermact_probe MODE
#include <string>

#include "actions/ferm/qprop/dwf_qprop_w.h"
#include "actions/ferm/qprop/dwf_quarkprop4_w.h"
#include "dwf_fermacts_test_util.h"

using namespace dwftest;

namespace {

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--n5-one", [] { action(dwfGroup("DWF", 1.8, 0.1, 1)); }},
      {"--unprec-n5-zero", [] { action(dwfGroup("UNPRECONDITIONED_DWF", 1.8, 0.1, 0)); }},
      {"--legacy-n5-one",
       [] {
         action(
             "<FermAct>DWF</FermAct><Mass>0.1</Mass><ChiralParam><OverMass>1.8</OverMass>"
             "<N5>1</N5></ChiralParam>" +
             kBoundary);
       }},
      {"--mass-one", [] { action(dwfGroup("DWF", 1.8, 1.0, 4)); }},
      {"--legacy-mass-one",
       [] {
         action(
             "<FermAct>DWF</FermAct><Mass>1</Mass><ChiralParam><OverMass>1.8</OverMass>"
             "<N5>4</N5></ChiralParam>" +
             kBoundary);
       }},
      {"--eo-hermitian",
       [] {
         auto S = action5D(dwfGroup("DWF", 1.8, 0.1, 4));
         S->hermitianLinOp(State(S->createState(statestest::unitGauge())));
       }},
      {"--t-src-negative", [] { driveOnUnitLinks(dwfGroup("DWF", 1.8, 0.1, 4), -1); }},
      {"--t-src-lt", [] { driveOnUnitLinks(dwfGroup("UNPRECONDITIONED_DWF", 1.8, 0.1, 4), 4); }},
      {"--unconverged-column", [] { driveOnUnitLinks(dwfGroup("DWF", 1.8, 0.1, 4), 0, 2); }},
      {"--qprop-mass-one",
       [] {
         typedef Veltra::Handle<const ArrayOp> Op;
         Veltra::DWFQprop(Veltra::Handle<const Veltra::SystemSolverArray<LatticeFermion>>(), Op(),
                          Op(), ZAM::Real(1.0));
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 4}, [] { Veltra::WilsonTypeFermActs5DEnv::registerAll(); }, modes());
}
