// Helpers of the array solver tests on arrays of four slices over a 4^3 x 8
// lattice with a random gauge field: the relative residual of an array
// solve, and the fixture with an array operator that couples the slices.
#ifndef VELTRA_TESTS_CG_ARRAYS_TEST_UTIL_H
#define VELTRA_TESTS_CG_ARRAYS_TEST_UTIL_H

#include <gtest/gtest.h>

#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/linop_wrappers.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "solver_test_util.h"

namespace cgarraytest {

using namespace linoptest;
using namespace solvertest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;

// |chi - A psi| / |chi| over A's subset, all slices.
inline double relResidual(const ArrayOp& A, const Fields& psi, const Fields& chi) {
  Fields t(kN5);
  A(t, psi, PLUS);
  for (int s = 0; s < kN5; ++s) t[s][A.subset()] = chi[s] - t[s];
  return std::sqrt(gaugetest::toDouble(ZAM::norm2(t, A.subset())) /
                   gaugetest::toDouble(ZAM::norm2(chi, A.subset())));
}

class Arrays : public ::testing::Test, public Lattice {
 protected:
  State state = antiperiodicState(statestest::randomGauge(901));
  LinOpHandle un{new Veltra::UnprecWilsonLinOp(state, real(0.3))};
  ArrayHandle A{new Coupled(un, 0.4)};
  ArrayHandle AdA{new Veltra::MdagMLinOpArray<LatticeFermion>(A)};
  Fields chi = randomFields(61);
};

}  // namespace cgarraytest

#endif
