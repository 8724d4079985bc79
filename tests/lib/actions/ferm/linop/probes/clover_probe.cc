// Fatal paths of the clover term and the clover and SLIC operators, one
// per mode, on a 4^4 lattice: each mode must print its message and end the
// job, so "probe done" on the standard output means it did not.
//   clover_probe MODE
#include <cmath>
#include <string>

#include "actions/ferm/linop/eoprec_clover_linop_w.h"
#include "actions/ferm/linop/eoprec_slic_linop_w.h"
#include "clover_test_util.h"
#include "probe_test_util.h"
#include "zam_xmlio.h"

using namespace linoptest;
using namespace clovertest;
using ZAM::LatticeColorMatrix;
using ZAM::LatticeFermion;

namespace {

State unitState() { return periodicState(statestest::unitGauge()); }

// The unit field but for one link, exp of a large su(3) element at the
// site (1 2 3 1) in direction 0: the clover term of a large coefficient is
// indefinite at the sites of the leaves through that link only.
State oneBadLink() {
  Gauge u = statestest::unitGauge();
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const statestest::Coords x = statestest::coords(i);
    if (x[0] == 1 && x[1] == 2 && x[2] == 3 && x[3] == 1) {
      M3 h = gaugetest::zeroM();
      h(0, 1) = Cx(1.1L, 0.4L);
      h(1, 0) = -std::conj(h(0, 1));
      h(2, 2) = Cx(0, 0.7L);
      h(0, 0) = Cx(0, -0.7L);
      gaugetest::put(u[0], i, gaugetest::refExp(h));
    }
  }
  return periodicState(u);
}

// A step of the blocked application that does nothing.
struct NoStep : Veltra::ZAMCloverTerm::BlockStep {
  void operator()(int, int, const double*) override {}
};

void triacntr(int mat) {
  Veltra::ZAMCloverTerm A;
  A.create(unitState(), params(0.1, 1.0));
  LatticeColorMatrix B;
  A.triacntr(B, mat, 0);
}

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--pivot-zero", [] { Veltra::EvenOddPrecCloverLinOp M(unitState(), params(-4.0, 1.0)); }},
      {"--pivot-nan",
       [] { Veltra::EvenOddPrecCloverLinOp M(unitState(), params(std::nan(""), 1.0)); }},
      {"--pivot-one-link",
       [] {
         Veltra::ZAMCloverTerm A;
         A.create(oneBadLink(), params(0.0, 40.0));
         A.choles(1);
       }},
      {"--triacntr-7", [] { triacntr(7); }},
      {"--triacntr-16", [] { triacntr(16); }},
      {"--triacntr-minus-1", [] { triacntr(-1); }},
      {"--choles-det-unfactorised",
       [] {
         Veltra::ZAMCloverTerm A;
         A.create(unitState(), params(0.1, 1.0));
         A.choles(0);
         A.cholesDet(1);
       }},
      {"--clover-fbc-null",
       [] {
         const Veltra::Handle<Veltra::WilsonTypeFermBC> none;
         Veltra::ZAMCloverTerm A;
         A.create(State(new Veltra::LinksFermState<LatticeFermion>(none, statestest::unitGauge())),
                  params(0.1, 1.0));
       }},
      {"--clover-xi0-zero",
       [] {
         Veltra::ZAMCloverTerm A;
         A.create(unitState(), anisoParams(0.1, 1.0, 1.0, aniso(3, 0.0, 1.0)));
       }},
      {"--clover-read",
       [] {
         auto xml = statestest::xmlOf("<a><PrimClovTriang/></a>");
         Veltra::PrimitiveClovTriang t;
         Veltra::read(*xml, "/a", t);
       }},
      {"--blocks-masking-bc",
       [] {
         Veltra::ZAMCloverTerm A;
         A.create(State((*schroedingerCreator())(statestest::unitGauge())), params(0.1, 1.0));
         LatticeFermion x = ZAM::zero;
         NoStep step;
         A.applyAddInBlocks(&x, x, x, 1.0, 1, step);
       }},
      {"--blocks-size-zero",
       [] {
         Veltra::ZAMCloverTerm A;
         A.create(unitState(), params(0.1, 1.0));
         LatticeFermion x = ZAM::zero;
         NoStep step;
         A.applyAddInBlocks(&x, x, x, 1.0, 1, step, 0);
       }},
      {"--blocks-too-long",
       [] {
         Veltra::ZAMCloverTerm A;
         A.create(unitState(), params(0.1, 1.0));
         LatticeFermion x = ZAM::zero;
         NoStep step;
         A.applyAddInBlocks(nullptr, x, x, 1.0, 0, step, Veltra::ZAMCloverTerm::kBlockSites + 1);
       }},
      {"--slic-empty-state", [] { Veltra::EvenOddPrecSLICLinOp M(State(), params(0.1, 1.0)); }},
      {"--slic-simple-state", [] { Veltra::EvenOddPrecSLICLinOp M(unitState(), params(0.1, 1.0)); }},
      {"--slic-stout-state",
       [] {
         const Creator c = creatorOf(
             "<FermState><Name>STOUT_FERM_STATE</Name><boundary>1 1 1 -1</boundary>"
             "<rho>0.1</rho><n_smear>1</n_smear></FermState>");
         Veltra::EvenOddPrecSLICLinOp M(State((*c)(statestest::unitGauge())), params(0.1, 1.0));
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 4}, [] {}, modes());
}
