// Fatal paths of the NEF-type and overlap-domain-wall actions and of the NEF
// propagator driver, one per mode, on a 4^3 x 4 lattice: each mode must
// print its message and end the job, so "probe done" on the standard
// output means it did not.
//   nef_fermact_probe MODE
#include <string>

#include "nef_fermacts_test_util.h"

using namespace neftest;

namespace {

// The first operator of the action of this group.
void firstOperator(const std::string& group) {
  // Goes one step past action(): the group has to be accepted first, and then linOp runs on unit
  // links. This lets a mode reach a refusal that comes as late as the building of the operator.
  auto S = action5D(group);
  Veltra::Handle<const ArrayOp> M(S->linOp(State(S->createState(statestest::unitGauge()))));
}

// Keeps c5 but has no b5, so it is written out in full: the zoloGroup calls below pass a number
// for both coefficients and cannot leave one out.
const std::string kNoB5 =
    "<FermAct>ZOLO_NEF</FermAct><OverMass>1.8</OverMass><Mass>0.1</Mass><c5>0.5</c5><N5>4</N5>" +
    kBoundary;

const probetest::Modes& modes() {
  // The modes change one entry of a common baseline. For nefGroup and zoloGroup it is 1.8, 0.1, 4,
  // 1.5, 0.5: --nef-n5-one puts 1 for the 4, and --unprec-nef-mass-one puts 1 for the 0.1.
  static const probetest::Modes m = {
      {"--nef-n5-one", [] { action(nefGroup("NEF", 1.8, 0.1, 1, 1.5, 0.5)); }},
      {"--unprec-nef-mass-one", [] { action(nefGroup("UNPRECONDITIONED_NEF", 1.8, 1, 4, 1.5, 0.5)); }},
      {"--ovdwf-height-five", [] { action(dwfGroup("OVDWF", 5, 0.1, 4)); }},
      {"--unprec-ovdwf-n5-one", [] { action(dwfGroup("UNPRECONDITIONED_OVDWF", 1.8, 0.1, 1)); }},
      {"--ovdwf-mass-one", [] { action(dwfGroup("OVDWF", 1.8, 1, 4)); }},
      {"--kno-empty-coefs", [] { action(knoGroup(1.8, 0.1, 1, {})); }},
      {"--kno-one-coef", [] { action(knoGroup(1.8, 0.1, 1, {2})); }},
      {"--kno-mass-one", [] { action(knoGroup(1.8, 1, 1, {2, 2})); }},
      {"--kno-no-a5",
       [] {
         // Leaves out a5 but keeps two coefs, the same count as in --kno-mass-one, so the length
         // of the list is not what sets this mode apart.
         action("<FermAct>KNO</FermAct><OverMass>1.8</OverMass><Mass>0.1</Mass>"
                "<coefs>2 2</coefs>" +
                kBoundary);
       }},
      {"--zolo-no-b5", [] { action(kNoB5); }},
      {"--zolo-n5-one", [] { action(zoloGroup("UNPRECONDITIONED_ZOLO_NEF", 1.8, 0.1, 1, 1.5, 0.5)); }},
      {"--zolo-tanh",
       [] {
         action(zoloGroup("ZOLO_NEF", 1.8, 0.1, 4, 1.5, 0.5,
                          "<ApproximationType>TANH</ApproximationType>"));
       }},
      {"--zolo-unknown-type",
       [] {
         action(zoloGroup("ZOLO_NEF", 1.8, 0.1, 4, 1.5, 0.5,
                          "<ApproximationType>CHEBYSHEV</ApproximationType>"));
       }},
      {"--zolo-no-approx-max",
       [] {
         // Spelled out as text because zolotarevApproximation takes both ends of the interval, and
         // here ApproxMax has to be absent.
         action(zoloGroup("ZOLO_NEF", 1.8, 0.1, 4, 1.5, 0.5,
                          "<ApproximationType>ZOLOTAREV</ApproximationType>"
                          "<ApproxMin>0.1</ApproxMin>"));
       }},
      {"--zolo-interval-reversed",
       [] { action(zoloGroup("ZOLO_NEF", 1.8, 0.1, 4, 1.5, 0.5, zolotarevApproximation(1, 0.5))); }},
      {"--zolo-lower-zero",
       [] {
         // The interval 0 to 1 is in order, unlike the 1 to 0.5 of the mode above, so the zero
         // lower end is what is tested, through the operator as well as the action.
         firstOperator(zoloGroup("UNPRECONDITIONED_ZOLO_NEF", 1.8, 0.1, 4, 1.5, 0.5,
                                 zolotarevApproximation(0, 1)));
       }},
      {"--nef-t-src-lt", [] { driveOnUnitLinks(nefGroup("NEF", 1.8, 0.1, 4, 1.5, 0.5), 4); }},
      {"--nef-j-decay",
       [] { driveOnUnitLinks(nefGroup("UNPRECONDITIONED_NEF", 1.8, 0.1, 4, 1.5, 0.5), 0, 100, 4); }},
      {"--nef-unconverged-column", [] { driveOnUnitLinks(knoGroup(1.8, 0.1, 1, {2, 2, 2, 2}), 0, 2); }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  // Registers the five-dimensional actions as the setup step, since the groups name their action
  // by its key.
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 4}, [] { Veltra::WilsonTypeFermActs5DEnv::registerAll(); }, modes());
}
