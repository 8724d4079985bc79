// Fatal paths of the actions and the propagator driver, one per mode, on
// a 4^3 x 8 lattice: each mode must print its message and end the job, so
// "probe done" on the standard output means it did not.
//   fermact_probe MODE
#include <string>

#include "actions/ferm/fermacts/clover_fermact_params_w.h"
#include "actions/ferm/fermacts/unprec_dwftransf_fermact_w.h"
#include "fermact_test_util.h"

using namespace fermacttest;
using namespace solvertest;

namespace {

const std::string kBoundary = "<boundary>1 1 1 -1</boundary>";

// A Chebyshev group with the given PolyParams values and auxiliary part.
void cheb(const std::string& degree, const std::string& lower, const std::string& upper,
          const std::string& aux = "<AuxFermAct><FermAct>WILSON</FermAct><Mass>0.1</Mass>"
                                   "<boundary>1 1 1 -1</boundary></AuxFermAct>") {
  action("<FermAct>POLYNOMIAL_CHEBYSHEV</FermAct><PolyParams><degree>" + degree +
         "</degree><UpperBound>" + upper + "</UpperBound><LowerBound>" + lower +
         "</LowerBound><order>1</order></PolyParams>" + aux + kBoundary);
}

void hermitian(const std::string& group) {
  auto S = action4D(group + kBoundary);
  S->hermitianLinOp(stateOf(*S, statestest::unitGauge()));
}

const ProbeModes& modes() {
  static const ProbeModes m = {
      {"--mass-and-kappa",
       [] { action("<FermAct>WILSON</FermAct><Mass>0</Mass><Kappa>0.125</Kappa>" + kBoundary); }},
      {"--neither-mass-nor-kappa", [] { action("<FermAct>WILSON</FermAct>" + kBoundary); }},
      {"--kappa-zero", [] { action("<FermAct>WILSON</FermAct><Kappa>0</Kappa>" + kBoundary); }},
      // The clover parameters take their mass by the same rule.
      {"--clover-kappa-zero",
       [] {
         auto xml = statestest::xmlOf("<a><Kappa>0</Kappa><clovCoeff>1</clovCoeff></a>");
         Veltra::CloverFermActParams p(*xml, "/a");
       }},
      // A SLIC action on the simple state is made; its operator is not.
      {"--slic-plain-state",
       [] {
         auto S = action4D("<FermAct>SLIC</FermAct><Mass>0.1</Mass><clovCoeff>1</clovCoeff>" +
                           kBoundary);
         ZARIR::cout << "made" << std::endl;
         S->linOp(stateOf(*S, statestest::unitGauge()));
       }},
      {"--parwilson-hermitian",
       [] { hermitian("<FermAct>PARWILSON</FermAct><H>0.1</H><Mass>0.1</Mass>"); }},
      {"--unprec-parwilson-hermitian",
       [] { hermitian("<FermAct>UNPRECONDITIONED_PARWILSON</FermAct><H>0.1</H><Mass>0.1</Mass>"); }},
      {"--hamberwu-aniso",
       [] {
         hermitian(
             "<FermAct>UNPRECONDITIONED_HAMBER-WU</FermAct><Mass>0.1</Mass><u0>1</u0>"
             "<AnisoParam><anisoP>true</anisoP><t_dir>3</t_dir><xi_0>2</xi_0></AnisoParam>");
       }},
      {"--dwftransf-no-maxcg",
       [] {
         auto xml = statestest::xmlOf(
             "<a><Mass>0.1</Mass><b5>1</b5><c5>0</c5><RsdCG>1e-8</RsdCG></a>");
         Veltra::UnprecDWFTransfFermActParams p(*xml, "/a");
       }},
      {"--cheb-degree-zero", [] { cheb("0", "0.1", "2"); }},
      {"--cheb-lower-zero", [] { cheb("4", "0", "2"); }},
      {"--cheb-lower-above-upper", [] { cheb("4", "2", "2"); }},
      {"--cheb-no-aux", [] { cheb("4", "0.1", "2", ""); }},
      // Three iterations do not solve the system: the driver refuses the
      // column instead of storing it.
      {"--unconverged-propagator",
       [] {
         auto S = action("<FermAct>WILSON</FermAct><Mass>0.1</Mass>" + kBoundary);
         ZAM::LatticePropagator q;
         ZAM::XMLBufferWriter w;
         int n = 0;
         S->quarkProp(q, w, pointSource(), stateOf(*S, statestest::randomGauge(5)),
                      invertParam(cgGroup(1e-10, 3)), Veltra::QUARK_SPIN_TYPE_FULL, n);
         ZARIR::cout << "stored" << std::endl;
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) { return runProbe(argc, argv, modes()); }
