// Fatal paths of the Schroedinger-functional correlators, one per mode, on
// a 4^3 x 8 lattice: each mode must print its message and end the job, so
// "probe done" on the standard output means it did not.
//   sfpcac_probe MODE
#include "meas/schrfun/sfcurcor_w.h"
#include "sfpcac_test_util.h"

using namespace sfpcactest;

namespace {

const SFBoundary kNonPert = {"SCHROEDINGER_NONPERT_FERMBC", 3, 1, "0 0 0", 1.0};

// SFpcac with Z_A on the slices x0, y0, the boundary b and the momentum set
// along j, with at most maxcg iterations a solve.
void run(int x0, int y0, const SFBoundary& b = kNonPert, int j = 3, int maxcg = 2000) {
  SFSolve s(b, randomSliceGauge(b.decay_dir, 5), 0.1, 1e-10, maxcg);
  ZAM::XMLBufferWriter xml;
  Veltra::SFpcac(s.solver, s.state, Veltra::SftMom(0, true, j), false, true, x0, y0, xml,
                 "sfpcac");
}

const solvertest::ProbeModes& modes() {
  static const solvertest::ProbeModes m = {
      {"--za-equal", [] { run(3, 3); }},
      {"--za-reversed", [] { run(2, 5); }},
      {"--za-below", [] { run(3, 0); }},
      {"--za-above", [] { run(7, 2); }},
      {"--decay-mismatch", [] { run(5, 2, kNonPert, 2); }},
      {"--unconverged", [] { run(5, 2, kNonPert, 3, 3); }},
      {"--check-in-range", [] { Veltra::checkZASlices(6, 1, 8); }},
      {"--curcor-direction",
       [] {
         ZAM::multi1d<ZAM::Real> p, a;
         Veltra::SFcurcor(ZAM::LatticePropagator(ZAM::zero), p, a, Veltra::SftMom(0, false, -1));
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) { return solvertest::runProbe(argc, argv, modes()); }
