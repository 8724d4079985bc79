// Fatal paths of the actions and the propagator driver, one per mode, on
// a 4^3 x 8 lattice: each mode must print its message and end the job, so
// "probe done" on the standard output means it did not.
//   fermact_probe MODE
#include <string>

#include "actions/ferm/fermacts/clover_fermact_params_w.h"
#include "actions/ferm/fermacts/unprec_dwftransf_fermact_w.h"
#include "actions/ferm/qprop/quarkprop4_w.h"
#include "fermact_test_util.h"
#include "overlap_fermact_test_util.h"

using namespace fermacttest;
using namespace solvertest;

namespace {

// Antiperiodic in time. The helpers cheb, hermitian and overlapWith append it to their group, so a
// mode calling them leaves it out, while one calling action or action4D directly has to add it.
const std::string kBoundary = "<boundary>1 1 1 -1</boundary>";

// A Chebyshev group with the given PolyParams values and auxiliary part.
void cheb(const std::string& degree, const std::string& lower, const std::string& upper,
          const std::string& aux = "<AuxFermAct><FermAct>WILSON</FermAct><Mass>0.1</Mass>"
                                   "<boundary>1 1 1 -1</boundary></AuxFermAct>") {
  // The parameters run degree, lower, upper, whereas the XML puts UpperBound first: cheb("4", "2",
  // "2") is degree 4 on an interval of zero width, and cheb("4", "0", "2") one that starts at
  // zero. The values are strings, pasted in unparsed. An empty aux drops the AuxFermAct element
  // altogether.
  action("<FermAct>POLYNOMIAL_CHEBYSHEV</FermAct><PolyParams><degree>" + degree +
         "</degree><UpperBound>" + upper + "</UpperBound><LowerBound>" + lower +
         "</LowerBound><order>1</order></PolyParams>" + aux + kBoundary);
}

void hermitian(const std::string& group) {
  // Two steps can refuse here: making the action from the group, then asking it for its Hermitian
  // operator on unit links.
  auto S = action4D(group + kBoundary);
  S->hermitianLinOp(stateOf(*S, statestest::unitGauge()));
}

// An overlap group with `inner` in place of the part from RatPolyDeg to
// IsChiral.
void overlapWith(const std::string& inner, const std::string& aux = "UNPRECONDITIONED_WILSON") {
  // The boundary goes in twice, once inside the auxiliary group and once for the overlap action
  // itself. The auxiliary mass is held at 0.5, so a mode varies just inner and, for
  // --ov-even-odd-aux, the name of the auxiliary action.
  action("<FermAct>OVERLAP_PARTIAL_FRACTION_4D</FermAct>" + inner +
         "<AuxFermAct><FermAct>" + aux + "</FermAct><Mass>0.5</Mass>" + kBoundary +
         "</AuxFermAct>" + kBoundary);
}
// The interval is ordered (0.5 below 8.5) and MaxCG is positive, which leaves the Mass and
// RatPolyDeg written before it for a mode to vary. Modes that need another interval or limit write
// the whole text out instead.
const std::string kOverlapRest =
    "<ApproxMin>0.5</ApproxMin><ApproxMax>8.5</ApproxMax><InnerSolve><MaxCG>100</MaxCG>"
    "<RsdCG>1e-8</RsdCG></InnerSolve><IsChiral>true</IsChiral>";
// The multi-mass solve of an action of mass `mass` with these masses.
void multi(double mass, const std::vector<double>& ms, int n_soln) {
  // The action's mass and the list of masses are separate inputs: --ov-multi-mass-nonzero gives
  // the action 0.01 with the list {0.1}, while --ov-multi-mass-one keeps the action at 0 and puts
  // -1 second in the list, so a check of the first entry alone would not catch it.
  auto S = overlapacttest::overlap(overlapacttest::group(mass));
  ZAM::multi1d<ZAM::Real> masses(int(ms.size()));
  for (size_t i = 0; i < ms.size(); ++i) masses[int(i)] = ZAM::Real(ms[i]);
  ZAM::multi1d<ZAM::LatticeFermion> psi;
  int ncg = 0;
  S->multiQprop(psi, masses, linoptest::State(S->createState(statestest::unitGauge())),
                linoptest::randomFermion(1), invertParam(cgGroup(1e-8, 100)), n_soln, ncg);
}

const ProbeModes& modes() {
  static const ProbeModes m = {
      {"--ov-two-aux",
       [] {
         action("<FermAct>OVERLAP_PARTIAL_FRACTION_4D</FermAct><Mass>0</Mass>"
                "<AuxFermAct/><AuxFermAct/>" + kBoundary);
       }},
      {"--ov-no-mass", [] { overlapWith("<RatPolyDeg>4</RatPolyDeg>" + kOverlapRest); }},
      {"--ov-degree-zero",
       [] { overlapWith("<Mass>0</Mass><RatPolyDeg>0</RatPolyDeg>" + kOverlapRest); }},
      {"--ov-mass-one",
       [] { overlapWith("<Mass>1</Mass><RatPolyDeg>4</RatPolyDeg>" + kOverlapRest); }},
      {"--ov-reorth-zero",
       [] {
         // kOverlapRest already holds an InnerSolve with MaxCG and RsdCG, so this group carries
         // two InnerSolve elements and ReorthFreq sits in the second one.
         overlapWith("<Mass>0</Mass><RatPolyDeg>4</RatPolyDeg>" + kOverlapRest +
                     "<InnerSolve><ReorthFreq>0</ReorthFreq></InnerSolve>");
       }},
      {"--ov-maxcg-negative",
       [] {
         overlapWith(
             "<Mass>0</Mass><RatPolyDeg>4</RatPolyDeg><ApproxMin>0.5</ApproxMin><ApproxMax>8.5"
             "</ApproxMax><InnerSolve><MaxCG>-1</MaxCG><RsdCG>1e-8</RsdCG></InnerSolve>"
             "<IsChiral>true</IsChiral>");
       }},
      {"--ov-approx-order",
       [] {
         // The lower bound 2 lies above the upper bound 1 and both are positive, so the order of
         // the two is what this mode tests.
         overlapWith(
             "<Mass>0</Mass><RatPolyDeg>4</RatPolyDeg><ApproxMin>2</ApproxMin><ApproxMax>1"
             "</ApproxMax><InnerSolve><MaxCG>10</MaxCG><RsdCG>1e-8</RsdCG></InnerSolve>"
             "<IsChiral>true</IsChiral>");
       }},
      {"--ov-even-odd-aux",
       [] { overlapWith("<Mass>0</Mass><RatPolyDeg>4</RatPolyDeg>" + kOverlapRest, "WILSON"); }},
      {"--ov-multi-mass-nonzero", [] { multi(0.01, {0.1}, 1); }},
      {"--ov-multi-nsoln", [] { multi(0, {0.1}, 5); }},
      {"--ov-multi-mass-one", [] { multi(0, {0.1, -1}, 1); }},
      {"--ov-state-kind",
       [] {
         auto S = overlapacttest::overlap(overlapacttest::group(0.1));
         // The state is made by linoptest::antiperiodicState and not by S->createState as in the
         // other overlap modes; the links are the same unit field that multi uses, so the kind of
         // state is what differs.
         S->unprecLinOp(linoptest::antiperiodicState(statestest::unitGauge()), ZAM::Real(0.1));
       }},
      {"--ov-qprop-unconverged",
       [] {
         auto S = overlapacttest::overlap(overlapacttest::group(0.1));
         // Two iterations on random links against a target of 1e-12: the solver is made in the
         // normal way, and the failure belongs to its application below.
         Veltra::Handle<const Veltra::SystemSolver<ZAM::LatticeFermion>> solver(
             S->qprop(linoptest::State(S->createState(statestest::randomGauge(3))),
                      invertParam(cgGroup(1e-12, 2))));
         ZAM::LatticeFermion psi = ZAM::zero;
         (*solver)(psi, linoptest::randomFermion(2));
       }},
      {"--mass-and-kappa",
       [] { action("<FermAct>WILSON</FermAct><Mass>0</Mass><Kappa>0.125</Kappa>" + kBoundary); }},
      {"--neither-mass-nor-kappa", [] { action("<FermAct>WILSON</FermAct>" + kBoundary); }},
      {"--kappa-zero", [] { action("<FermAct>WILSON</FermAct><Kappa>0</Kappa>" + kBoundary); }},
      // The clover parameters take their mass by the same rule.
      {"--clover-kappa-zero",
       [] {
         // Reads the parameters straight from a small document, without the factory; the path "/a"
         // has to match the root element.
         auto xml = statestest::xmlOf("<a><Kappa>0</Kappa><clovCoeff>1</clovCoeff></a>");
         Veltra::CloverFermActParams p(*xml, "/a");
       }},
      // A SLIC action on the simple state is made; its operator is not.
      {"--slic-plain-state",
       [] {
         auto S = action4D("<FermAct>SLIC</FermAct><Mass>0.1</Mass><clovCoeff>1</clovCoeff>" +
                           kBoundary);
         // Printed between the two steps so that the output tells where the job ended: "made"
         // means the group was accepted and the operator was still to come. std::endl flushes it
         // before the job can end.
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
         // Reached only when the driver returns, so this word in the output means the unconverged
         // column was let through.
         ZARIR::cout << "stored" << std::endl;
       }},
      // A solver that says it converged while its solution is no better
      // than zero (psi = 0: the true residual equals the source's norm).
      {"--zero-solution-propagator",
       [] {
         struct ClaimsConvergence : Veltra::SystemSolver<ZAM::LatticeFermion> {
           Veltra::SystemSolverResults_t operator()(ZAM::LatticeFermion& psi,
                                                    const ZAM::LatticeFermion&) const override {
             psi = ZAM::zero;
             Veltra::SystemSolverResults_t r;
             r.n_count = 1;
             r.resid = ZAM::Real(1.0);
             // Goes against the residual of 1.0 set above: a driver that relied on this flag alone
             // would store psi = 0 as a solution.
             r.converged = true;
             return r;
           }
           const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
         };
         ZAM::LatticePropagator q;
         ZAM::XMLBufferWriter w;
         int n = 0;
         // Calls the driver as a free function, with neither an action nor a gauge state, so the
         // stub is the one source of the solution. The Handle takes ownership of it.
         Veltra::quarkProp4(q, w, pointSource(),
                            Veltra::Handle<const Veltra::SystemSolver<ZAM::LatticeFermion>>(
                                new ClaimsConvergence),
                            Veltra::QUARK_SPIN_TYPE_FULL, 1e-10, n);
         ZARIR::cout << "stored" << std::endl;
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) { return runProbe(argc, argv, modes()); }
