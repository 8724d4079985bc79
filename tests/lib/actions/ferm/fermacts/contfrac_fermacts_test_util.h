// Helpers of the tests and probes of the even-odd continued-fraction
// overlap action on the domain-wall fixture (dwf_fermacts_test_util.h,
// with the numbers and approximations of nef_fermacts_test_util.h):
// its XML group, the Zolotarev part of it, and the group of the
// partial-fraction overlap action of the same approximation, mass and
// kernel (the Wilson operator at mass -OverMass, the same boundary).
#ifndef VELTRA_TESTS_CONTFRAC_FERMACTS_TEST_UTIL_H
#define VELTRA_TESTS_CONTFRAC_FERMACTS_TEST_UTIL_H

#include <string>

#include "actions/ferm/fermacts/eoprec_ovlap_contfrac5d_fermact_array_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/ferm/fermacts/ovlap_partfrac4d_fermact_w.h"
#include "nef_fermacts_test_util.h"

namespace contfractest {

using namespace neftest;

typedef Veltra::EvenOddPrecOvlapContFrac5DFermActArray CFAction;

constexpr double kOverMass = 1.5;

// The continued-fraction group; `approximation` the ApproximationType part.
inline std::string cfGroup(double mass, int degree, const std::string& approximation,
                           double over_mass = kOverMass) {
  return "<FermAct>OVERLAP_CONTINUED_FRACTION_5D</FermAct><Mass>" + num(mass) +
         "</Mass><RatPolyDeg>" + std::to_string(degree) + "</RatPolyDeg><OverMass>" +
         num(over_mass) + "</OverMass>" + approximation + kBoundary;
}
inline std::string zolotarev(double lo, double hi) { return zolotarevApproximation(lo, hi); }
// The partial-fraction overlap group of the same approximation and mass;
// the inner solves to 1e-13.
inline std::string partFracGroup(double mass, int degree, double lo, double hi) {
  return "<FermAct>OVERLAP_PARTIAL_FRACTION_4D</FermAct><Mass>" + num(mass) +
         "</Mass><RatPolyDeg>" + std::to_string(degree) + "</RatPolyDeg>" + zolotarev(lo, hi) +
         "<InnerSolve><MaxCG>5000</MaxCG><RsdCG>1e-13</RsdCG></InnerSolve>"
         "<IsChiral>false</IsChiral><AuxFermAct><FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>" +
         num(-kOverMass) + "</Mass>" + kBoundary + "</AuxFermAct>" + kBoundary;
}

}  // namespace contfractest

#endif
