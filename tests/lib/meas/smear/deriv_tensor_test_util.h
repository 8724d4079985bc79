// The tensor sums of the derivative operators written out, for the tests of
// the derivative displacements and of the derivative meson sequential
// sources: sum over i, j of K(d, i, j) Gamma(2^i) X_j has, for each tensor K
// (eps with eps(0,1,2) = +1, s = |eps|, E with E(0) = diag(1,-1,0) and
// E(1) = diag(0,1,-1)) and each d, two non-zero terms
// (sign, gamma index, direction j), in the order of the sum.
#ifndef VELTRA_TESTS_DERIV_TENSOR_TEST_UTIL_H
#define VELTRA_TESTS_DERIV_TENSOR_TEST_UTIL_H

#include <map>
#include <string>
#include <vector>

namespace derivtensortest {

struct Term {
  int sign, gamma, dir;
};

// Keyed "eps", "s", "E"; entry d lists the terms of deriv_dir d.
inline const std::map<std::string, std::vector<std::vector<Term>>>& tensorTerms() {
  static const std::map<std::string, std::vector<std::vector<Term>>> terms = {
      {"eps", {{{+1, 2, 2}, {-1, 4, 1}}, {{-1, 1, 2}, {+1, 4, 0}}, {{+1, 1, 1}, {-1, 2, 0}}}},
      {"s", {{{+1, 2, 2}, {+1, 4, 1}}, {{+1, 1, 2}, {+1, 4, 0}}, {{+1, 1, 1}, {+1, 2, 0}}}},
      {"E", {{{+1, 1, 0}, {-1, 2, 1}}, {{+1, 2, 1}, {-1, 4, 2}}}}};
  return terms;
}

}  // namespace derivtensortest

#endif
