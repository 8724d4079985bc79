// Helpers of the ovext action tests and probes, on the domain-wall action
// fixture (dwf_fermacts_test_util.h: a 4^4 lattice, antiperiodic in time,
// the five-dimensional actions registered; numbers written as in
// nef_fermacts_test_util.h):
//  ovextGroup(key, a)  the FermionAction content of an ovext action of the
//      parameters a (approximation, tuning strategy and extra elements as
//      XML text);
//  zolotarevPart(lo, hi), strategyPart(name, constant)  those texts;
//  overlap4DGroup(mass, overMass, lo, hi, deg)  OVERLAP_PARTIAL_FRACTION_4D
//      with IsChiral false on UNPRECONDITIONED_WILSON at mass -overMass,
//      its sign function of the same Zolotarev approximation;
//  weakGauge()  links 1 + 0.3 X, X a fixed random field: a
//      nontrivial, well conditioned field for the propagator comparisons;
//  solveColumn(S, u, chi, rsd)  the four-dimensional solve of the action's
//      qprop for chi from psi = 0, its result in res, reports swallowed.
#ifndef VELTRA_TESTS_OVEXT_FERMACTS_TEST_UTIL_H
#define VELTRA_TESTS_OVEXT_FERMACTS_TEST_UTIL_H

#include <string>

#include "actions/ferm/fermacts/ovext_fermacts_array_w.h"
#include "nef_fermacts_test_util.h"

namespace ovexttest {

using namespace dwftest;
using neftest::num;

struct OvExtParams {
  double overMass = 1.5, mass = 0.1, b5 = 1.0, c5 = 1.0;
  int degree = 5;
  std::string approximation, strategy, extra;
};

inline std::string zolotarevPart(double lo, double hi) {
  return "<ApproximationType>ZOLOTAREV</ApproximationType><ApproxMin>" + num(lo) +
         "</ApproxMin><ApproxMax>" + num(hi) + "</ApproxMax>";
}
inline std::string strategyPart(const std::string& name, const std::string& constant = "") {
  return "<TuningStrategy><Name>" + name + "</Name>" +
         (constant.empty() ? "" : "<TuningConstant>" + constant + "</TuningConstant>") +
         "</TuningStrategy>";
}

inline std::string ovextGroup(const std::string& key, const OvExtParams& a) {
  return "<FermAct>" + key + "</FermAct><OverMass>" + num(a.overMass) + "</OverMass><b5>" +
         num(a.b5) + "</b5><c5>" + num(a.c5) + "</c5><Mass>" + num(a.mass) +
         "</Mass><RatPolyDeg>" + std::to_string(a.degree) + "</RatPolyDeg>" + a.approximation +
         a.strategy + a.extra + kBoundary;
}

inline std::string overlap4DGroup(double mass, double overMass, double lo, double hi, int deg) {
  return "<FermAct>OVERLAP_PARTIAL_FRACTION_4D</FermAct><Mass>" + num(mass) +
         "</Mass><RatPolyDeg>" + std::to_string(deg) + "</RatPolyDeg><ApproxMin>" + num(lo) +
         "</ApproxMin><ApproxMax>" + num(hi) +
         "</ApproxMax><InnerSolve><MaxCG>3000</MaxCG><RsdCG>1e-11</RsdCG></InnerSolve>"
         "<IsChiral>false</IsChiral><AuxFermAct><FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>" +
         num(-overMass) + "</Mass>" + kBoundary + "</AuxFermAct>" + kBoundary;
}

inline statestest::Gauge weakGauge() {
  return statestest::leftPerturbed(statestest::unitGauge(), statestest::matrixField(811), 0.3);
}

inline LatticeFermion solveColumn(const Veltra::WilsonFermionAction& S, const statestest::Gauge& u,
                                  const LatticeFermion& chi, double rsd,
                                  Veltra::SystemSolverResults_t& res) {
  LatticeFermion psi = ZAM::zero;
  statestest::coutOf([&] {
    Veltra::Handle<const Veltra::SystemSolver<LatticeFermion>> Q(
        S.qprop(stateOf(S, u), invertParam(cgGroup(rsd, 5000))));
    res = (*Q)(psi, chi);
  });
  return psi;
}

}  // namespace ovexttest

#endif
