// Helpers of the tests of the HT continued-fraction actions, on the
// domain-wall fixture (dwf_fermacts_test_util.h, with the number texts of
// nef_fermacts_test_util.h): their keys and XML groups.
//  htGroup(key, OverMass, Mass, RatPolyDeg, kernel, approximation)  the
//      group; kernel the b5 and c5 elements (kernelOf; empty: the Shamir
//      default), approximation the ApproximationType part (zolotarevOn;
//      empty: TANH_UNSCALED).
#ifndef VELTRA_TESTS_HT_CONTFRAC_FERMACTS_TEST_UTIL_H
#define VELTRA_TESTS_HT_CONTFRAC_FERMACTS_TEST_UTIL_H

#include <string>

#include "nef_fermacts_test_util.h"

namespace httest {

using namespace neftest;

inline const char kEo[] = "HT_CONTINUED_FRACTION_5D";
inline const char kUnprec[] = "UNPRECONDITIONED_HT_CONTINUED_FRACTION_5D";

// A group of the key; `kernel` holds b5 and c5 (empty: the Shamir
// default), `approximation` the ApproximationType part (empty: TANH_UNSCALED).
inline std::string htGroup(const std::string& key, double over_mass, double mass, int degree,
                           const std::string& kernel, const std::string& approximation) {
  return "<FermAct>" + key + "</FermAct><Mass>" + num(mass) + "</Mass><OverMass>" +
         num(over_mass) + "</OverMass><RatPolyDeg>" + std::to_string(degree) + "</RatPolyDeg>" +
         kernel + approximation + kBoundary;
}
inline std::string kernelOf(double b5, double c5) {
  return "<b5>" + num(b5) + "</b5><c5>" + num(c5) + "</c5>";
}
inline std::string zolotarevOn(double lo, double hi) {
  return "<ApproximationType>ZOLOTAREV</ApproximationType><ApproxMin>" + num(lo) +
         "</ApproxMin><ApproxMax>" + num(hi) + "</ApproxMax>";
}

}  // namespace httest

#endif
