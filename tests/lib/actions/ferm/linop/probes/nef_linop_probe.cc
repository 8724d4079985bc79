// Fatal paths of the NEF-type five-dimensional operators (NEF with
// constant and per-slice coefficients, overlap domain wall), one per mode,
// on a 4^4 lattice: each mode must print its message and end the job, so
// "probe done" on the standard output means it did not.
//   nef_linop_probe MODE
#include <string>
#include <vector>

#include "actions/ferm/linop/eoprec_gennef_linop_array_w.h"
#include "actions/ferm/linop/eoprec_nef_linop_array_w.h"
#include "actions/ferm/linop/eoprec_ovdwf_linop_array_w.h"
#include "actions/ferm/linop/unprec_nef_linop_array_w.h"
#include "actions/ferm/linop/unprec_ovdwf_linop_array_w.h"
#include "dwf_linops_test_util.h"
#include "probe_test_util.h"

using namespace dwftest;
using ZAM::LatticeFermion;

namespace {

// The seed is fixed, so repeated calls start from the same links and a mode behaves alike from run
// to run.
State state() { return antiperiodicState(statestest::randomGauge(5)); }

// Copies v at its own length and does not compare it with N5, so a list of the wrong length
// reaches the operator's constructor unchanged.
ZAM::multi1d<ZAM::Real> reals(const std::vector<double>& v) {
  ZAM::multi1d<ZAM::Real> r(static_cast<int>(v.size()));
  for (int s = 0; s < r.size(); ++s) r[s] = v[s];
  return r;
}
// The caller owns the returned operator. With wm = 2.0, 4 - wm is 2: in the zero-pivot mode slice
// 1 has 1 + 2 * (-0.5) = 0, and in the zero-determinant mode m = -1 gives a last pivot of 2 + 2 *
// (-1) = 0.
Veltra::EvenOddPrecGenNEFDWLinOpArray* gen(double wm, double m, const std::vector<double>& b5,
                                           const std::vector<double>& c5, int n5) {
  return new Veltra::EvenOddPrecGenNEFDWLinOpArray(state(), real(wm), real(m), reals(b5),
                                                   reals(c5), n5);
}
Veltra::UnprecNEFDWLinOpArray* unnef(const std::vector<double>& b5,
                                     const std::vector<double>& c5, int n5) {
  // The mass 0.1 comes after the coefficient lists here, whereas the constructor used in gen takes
  // it before them.
  return new Veltra::UnprecNEFDWLinOpArray(state(), real(1.8), reals(b5), reals(c5), real(0.1),
                                           n5);
}

const probetest::Modes& modes() {
  // Braces and parentheses differ for this type: V{1.0} is a list of one entry, while V(5, 1.0) is
  // five entries of 1.0, one too many for N5 = 4.
  typedef std::vector<double> V;
  static const probetest::Modes m = {
      {"--eo-gennef-n5-one", [] { delete gen(1.8, 0.1, V{1.0}, V{0.0}, 1); }},
      {"--eo-nef-n5-one",
       [] { Veltra::EvenOddPrecNEFDWLinOpArray(state(), real(1.8), real(1), real(0), real(0.1), 1); }},
      {"--eo-ovdwf-n5-one",
       [] { Veltra::EvenOddPrecOvDWLinOpArray(state(), real(1.8), real(0.1), 1); }},
      {"--unprec-nef-n5-one", [] { delete unnef(V{1.0}, V{0.0}, 1); }},
      {"--unprec-ovdwf-n5-one",
       [] { Veltra::UnprecOvDWLinOpArray(state(), real(1.8), real(0.1), 1); }},
      {"--eo-gennef-b5-length", [] { delete gen(1.8, 0.1, V(5, 1.0), V(4, 0.0), 4); }},
      {"--eo-gennef-c5-length", [] { delete gen(1.8, 0.1, V(4, 1.0), V(3, 0.0), 4); }},
      {"--unprec-nef-b5-length", [] { delete unnef(V(3, 1.0), V(4, 0.0), 4); }},
      // 4 - WilsonMass = 2: b5[1] = -1/2 makes the diagonal entry of slice 1 zero.
      {"--eo-gennef-zero-pivot",
       [] { delete gen(2.0, 0.1, V{1.0, -0.5, 1.0}, V{0.0, 0.0, 0.0}, 3); }},
      // Slice and neighbour coefficients 2, N5 = 2: the last pivot is 2 + 2 m_q.
      {"--eo-gennef-zero-determinant",
       [] { delete gen(2.0, -1.0, V{0.5, 0.5}, V{1.5, 1.5}, 2); }},
      {"--eo-ovdwf-height-five",
       [] { Veltra::EvenOddPrecOvDWLinOpArray(state(), real(5.0), real(0.1), 4); }},
      {"--eo-nef-deriv",
       [] {
         // Ordinary coefficients and N5 = 4 let the constructor finish, so the job has to end in
         // deriv. The fields passed to it have four slices to match.
         Veltra::EvenOddPrecNEFDWLinOpArray M(state(), real(1.8), real(1.2), real(0.2), real(0.1),
                                              4);
         Veltra::LinkFields dU;
         M.deriv(dU, randomFields(4, 1), randomFields(4, 2), Veltra::PLUS);
       }},
      {"--unprec-ovdwf-deriv",
       [] {
         Veltra::UnprecOvDWLinOpArray M(state(), real(1.8), real(0.1), 4);
         Veltra::LinkFields dU;
         M.deriv(dU, randomFields(4, 1), randomFields(4, 2), Veltra::PLUS);
       }},
      {"--eo-gennef-dminus-slice",
       [] {
         LatticeFermion chi;
         // The temporary unique_ptr lives to the end of the full expression, so the operator
         // outlasts the Dminus call. Slices run from 0 to 3 for N5 = 4, which makes the last
         // argument, 4, the first index past the end.
         std::unique_ptr<Veltra::EvenOddPrecGenNEFDWLinOpArray>(
             gen(1.8, 0.1, V(4, 1.2), V(4, 0.2), 4))
             ->Dminus(chi, randomFermion(1), Veltra::PLUS, 4);
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 4}, [] {}, modes());
}
