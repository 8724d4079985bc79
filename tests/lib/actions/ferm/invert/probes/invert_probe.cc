// Fatal paths of the solvers, one per mode, on a 4^3 x 8 lattice: each
// mode must print its message and end the job, so "probe done" on the
// standard output means it did not.
//   invert_probe MODE
#include <sstream>
#include <string>

#include "actions/ferm/invert/invcg1.h"
#include "actions/ferm/invert/minvcg.h"
#include "actions/ferm/invert/syssolver_cg.h"
#include "actions/ferm/linop/linop_wrappers.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "actions/ferm/qprop/fermact_qprop.h"
#include "solver_test_util.h"

using namespace linoptest;
using namespace solvertest;
using ZAM::LatticeFermion;

namespace {

// Builds a new operator on each call, with the same gauge seed and mass every time, so a mode that
// calls it twice gets two equal operators.
LinOpHandle mdagm() {
  LinOpHandle un(new Veltra::UnprecWilsonLinOp(antiperiodicState(statestest::randomGauge(601)),
                                               real(0.2)));
  return LinOpHandle(new Veltra::MdagMLinOp<LatticeFermion>(un));
}

// A hermitian array operator: the normal operator of the coupled slices.
ArrayHandle coupled() {
  LinOpHandle un(new Veltra::UnprecWilsonLinOp(antiperiodicState(statestest::randomGauge(601)),
                                               real(0.2)));
  // Coupled alone is not hermitian: for slice 3 of 4, PLUS adds slice 0 but MINUS adds slice 2. CG
  // needs the product of the two.
  return ArrayHandle(new Veltra::MdagMLinOpArray<LatticeFermion>(ArrayHandle(new Coupled(un, 0.4))));
}

// An empty list gives an array of size 0, which the no-shift modes rely on.
ZAM::multi1d<ZAM::Real> reals(std::initializer_list<double> v) {
  ZAM::multi1d<ZAM::Real> r(static_cast<int>(v.size()));
  int i = 0;
  for (double x : v) r[i++] = x;
  return r;
}

// MInvCG with shifts 0.1 and 0.5 and the given targets and MaxCG.
void minvcg(const ZAM::multi1d<ZAM::Real>& shifts, const ZAM::multi1d<ZAM::Real>& rsd,
            int maxcg) {
  ZAM::multi1d<LatticeFermion> psi;
  int n = 0;
  Veltra::MInvCG(*mdagm(), randomFermion(21), psi, shifts, rsd, maxcg, n);
}

// The table holds closures, so building it creates no lattice field and runs no solver; a mode's
// fields come into being only when its closure is called.
const ProbeModes& modes() {
  static const ProbeModes m = {
      {"--numrestarts-zero",
       [] {
         // The tag is written by hand because cgGroup leaves numRestarts out when its argument is
         // 0.
         auto xml = statestest::xmlOf("<g>" + cgGroup(1e-8, 10) + "<numRestarts>0</numRestarts></g>");
         Veltra::SysSolverCGParams p(*xml, "/g");
       }},
      {"--minvcg-mismatch", [] { minvcg(reals({0.1, 0.5}), reals({1e-8}), 100); }},
      {"--minvcg-no-shift", [] { minvcg(reals({}), reals({}), 100); }},
      // The converging count is a few dozen: 3 iterations do not reach it.
      {"--minvcg-maxcg", [] { minvcg(reals({0.1, 0.5}), reals({1e-8, 1e-8}), 3); }},
      {"--invcg1-maxcg",
       [] {
         LatticeFermion psi = ZAM::zero;
         // With this operator, source and target, InvCG1 takes about 46 iterations, so a limit of
         // 4 runs out first.
         Veltra::InvCG1(*mdagm(), randomFermion(21), psi, real(1e-10), 4);
       }},
      {"--multi-incompatible",
       [] {
         // Two targets against the three shifts passed below. The constructor sees no shifts, so
         // the counts can first be compared in the call.
         auto xml = statestest::xmlOf("<g><RsdCG>1e-8 1e-9</RsdCG><MaxCG>100</MaxCG></g>");
         Veltra::MdagMMultiSysSolverCG s(mdagm(), Veltra::MultiSysSolverCGParams(*xml, "/g"));
         ZAM::multi1d<LatticeFermion> psi;
         s(psi, reals({0.1, 0.2, 0.3}), randomFermion(21));
       }},
      {"--array-mismatch",
       [] {
         ZAM::multi1d<Fields> psi;
         int n = 0;
         Veltra::MInvCG(*coupled(), randomFields(3), psi, reals({0.1, 0.5}), reals({1e-8}), 100, n);
       }},
      {"--array-no-shift",
       [] {
         ZAM::multi1d<Fields> psi;
         int n = 0;
         Veltra::MInvCG(*coupled(), randomFields(3), psi, reals({}), reals({}), 100, n);
       }},
      {"--array-maxcg",
       [] {
         ZAM::multi1d<Fields> psi;
         int n = 0;
         // One shift and one target agree in number, which leaves the limit of 2 iterations as the
         // reason to stop.
         Veltra::MInvCG(*coupled(), randomFields(3), psi, reals({0.1}), reals({1e-8}), 2, n);
       }},
      {"--fa5d-sizes",
       [] {
         Veltra::SysSolverCGParams p;
         Veltra::FermAct5DQprop<LatticeFermion> q(
             coupled(), Veltra::Handle<const Veltra::LinOpSystemSolverArray<LatticeFermion>>(
                            new Veltra::LinOpSysSolverCGArray(coupled(), p)));
         // psi has the operator's 4 slices and chi has 5, so only the source is of the wrong size.
         Fields psi(kN5), chi(kN5 + 1);
         q(psi, chi);
       }},
      {"--polyprec-cast",
       [] {
         auto xml = statestest::xmlOf("<g>" + cgGroup(1e-8, 10) + "</g>");
         // The group is complete, so reading it is not what fails: mdagm() passes a plain
         // MdagMLinOp behind the LinOp base type.
         Veltra::PolyPrecSysSolverCGEnv::createFerm(*xml, "/g", mdagm());
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) { return runProbe(argc, argv, modes()); }
