// Helpers of the tests and probes of the unpreconditioned continued-fraction
// overlap action on the domain-wall fixture (dwf_fermacts_test_util.h, a
// 4^3 x 4 lattice): its XML group on an auxiliary Wilson action
// (antiperiodic in time; mass 0.5 unless given), the action made through
// the five-dimensional factory with the four-dimensional actions
// registered, its report swallowed.
#ifndef VELTRA_TESTS_UNPREC_OVLAP_CONTFRAC5D_TEST_UTIL_H
#define VELTRA_TESTS_UNPREC_OVLAP_CONTFRAC5D_TEST_UTIL_H

#include <string>

#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/ferm/fermacts/unprec_ovlap_contfrac5d_fermact_array_w.h"
#include "nef_fermacts_test_util.h"

namespace unpreccftest {

using namespace neftest;
using Veltra::UnprecOvlapContFrac5DFermActArray;
typedef Veltra::Handle<UnprecOvlapContFrac5DFermActArray> ContFrac;

inline const std::string kKey = "UNPRECONDITIONED_OVERLAP_CONTINUED_FRACTION_5D";
inline std::string auxGroup(double mass) {
  return "<AuxFermAct><FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>" + num(mass) + "</Mass>" +
         kBoundary + "</AuxFermAct>";
}
inline const std::string kAux = auxGroup(0.5);

// The group of degree deg and quark mass m; approximation is the optional
// ApproximationType part, aux the auxiliary group (or groups).
inline std::string contFracGroup(int deg, double m, const std::string& approximation = "",
                                 const std::string& aux = kAux) {
  return "<FermAct>" + kKey + "</FermAct>" + aux + "<Mass>" + num(m) + "</Mass><RatPolyDeg>" +
         std::to_string(deg) + "</RatPolyDeg>" + approximation + kBoundary;
}

inline ContFrac contFrac(const std::string& group) {
  Veltra::WilsonTypeFermActs4DEnv::registerAll();
  Action5D a;
  statestest::coutOf([&] { a = action5D(group); });
  return a.cast<UnprecOvlapContFrac5DFermActArray>();
}

}  // namespace unpreccftest

#endif
