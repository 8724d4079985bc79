// Fatal paths of the five-dimensional operators, one per mode, on a 4^4
// lattice: each mode must print its message and end the job, so "probe
// done" on the standard output means it did not.
//   dwf_linop_probe MODE
#include <string>

#include "actions/ferm/linop/dwffld_w.h"
#include "actions/ferm/linop/eoprec_dwf_linop_array_w.h"
#include "actions/ferm/linop/unprec_dwf4d_linop_w.h"
#include "actions/ferm/linop/unprec_dwf_linop_array_w.h"
#include "actions/ferm/linop/unprec_ppdwf4d_linop_w.h"
#include "dwf_linops_test_util.h"
#include "probe_test_util.h"

using namespace dwftest;
using ZAM::LatticeFermion;

namespace {

// The base type through which UnprecPPDWF4DLinOp takes its two operators; the pointers from eo()
// convert to it.
typedef Veltra::EvenOddPrecLinearOperatorArray<LatticeFermion, Veltra::LinkFields,
                                               Veltra::LinkFields>
    EOOp;
typedef Veltra::Handle<const ArrayOp> ArrayHandle;

// Built anew on each call but with the same argument 5, so the two operators of a four-dimensional
// mode are meant to share one gauge field.
State state() { return antiperiodicState(statestest::randomGauge(5)); }

// The caller owns the result: modes delete it, wrap it in a unique_ptr or give it to a Handle. The
// height wm is a parameter because it sets c = 5 - wm on isotropic links: 5.0 gives c = 0, which
// has no inverse 1/c, while 1.8 gives c = 3.2.
Veltra::EvenOddPrecDWLinOpArray* eo(double wm, double m, int n5) {
  return new Veltra::EvenOddPrecDWLinOpArray(state(), real(wm), real(m), n5,
                                             Veltra::AnisoParam_t());
}
Veltra::UnprecDWLinOpArray* un(double m, int n5) {
  return new Veltra::UnprecDWLinOpArray(state(), real(1.8), real(m), n5, Veltra::AnisoParam_t());
}
// The tolerance is fixed, so maxcg alone decides the outcome: two iterations are far too few to
// reach 1e-12 on a random source.
Veltra::SysSolverCGParams cg(int maxcg) {
  Veltra::SysSolverCGParams p;
  p.RsdCG = 1e-12;
  p.MaxCG = maxcg;
  return p;
}
void apply4d(const Veltra::LinearOperator<LatticeFermion>& D, Veltra::PlusMinus isign) {
  LatticeFermion chi;
  D(chi, randomFermion(3), isign);
}

// Building the table only stores the lambdas; fields and operators are made when an entry runs.
const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--eo-dwf-n5-one", [] { delete eo(1.8, 0.1, 1); }},
      {"--unprec-dwf-n5-one", [] { delete un(0.1, 1); }},
      {"--eo-dwf-height-five", [] { delete eo(5.0, 0.1, 4); }},
      // c = 4, N5 = 2: 1 + m / c^2 = 0.
      {"--eo-dwf-singular-diagonal", [] { delete eo(1.0, -16.0, 2); }},
      {"--eo-dwf-dminus",
       [] {
         // The temporary unique_ptr lives until the end of the full expression, so the operator
         // outlasts the call. Mass, N5 and slice 0 are ordinary values, which leaves Dminus itself
         // as the cause of the stop.
         LatticeFermion chi;
         std::unique_ptr<Veltra::EvenOddPrecDWLinOpArray>(eo(1.8, 0.1, 4))
             ->Dminus(chi, randomFermion(1), Veltra::PLUS, 0);
       }},
      {"--unprec-dwf-dminus",
       [] {
         LatticeFermion chi;
         std::unique_ptr<Veltra::UnprecDWLinOpArray>(un(0.1, 4))
             ->Dminus(chi, randomFermion(1), Veltra::PLUS, 0);
       }},
      {"--dslash-array-n5-zero", [] { Veltra::VEKWilsonDslashArray D(state(), 0); }},
      {"--dslash-array-fbc-null",
       [] {
         // A default Handle holds no boundary condition; links and N5 = 4 are otherwise usable.
         const Veltra::Handle<Veltra::WilsonTypeFermBC> none;
         Veltra::VEKWilsonDslashArray D(
             State(new Veltra::LinksFermState<LatticeFermion>(none, statestest::unitGauge())), 4);
       }},
      {"--dwffld-invalid",
       [] {
         // The cast is needed to pass 0 as a sign; the input has two ordinary slices.
         Fields chi;
         Veltra::DwfFld(chi, randomFields(2, 1), static_cast<Veltra::PlusMinus>(0));
       }},
      {"--dwffld-empty",
       [] {
         // A default-constructed array has no slices.
         Fields chi, none;
         Veltra::DwfFld(chi, none, Veltra::PLUS);
       }},
      {"--dwf4d-isign",
       [] {
         // Both operators have N5 = 4 and differ only in mass, 0.1 and 1.0.
         Veltra::UnprecDWF4DLinOp<LatticeFermion> D(ArrayHandle(un(0.1, 4)),
                                                    ArrayHandle(un(1.0, 4)), cg(100));
         apply4d(D, static_cast<Veltra::PlusMinus>(0));
       }},
      {"--dwf4d-unconverged",
       [] {
         Veltra::UnprecDWF4DLinOp<LatticeFermion> D(ArrayHandle(un(0.1, 4)),
                                                    ArrayHandle(un(1.0, 4)), cg(2));
         apply4d(D, Veltra::PLUS);
       }},
      {"--ppdwf4d-unconverged",
       [] {
         Veltra::UnprecPPDWF4DLinOp<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields> D(
             Veltra::Handle<const EOOp>(eo(1.8, 0.1, 4)),
             Veltra::Handle<const EOOp>(eo(1.8, 1.0, 4)), cg(2));
         // MINUS here, where the unconverged mode above uses PLUS.
         apply4d(D, Veltra::MINUS);
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 4}, [] {}, modes());
}
