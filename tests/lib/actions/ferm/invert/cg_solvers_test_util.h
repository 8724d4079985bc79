// Helpers of the CG solver tests on a 4^3 x 8 lattice with a random gauge
// field: the fixture with the even-odd and unpreconditioned Wilson
// operators, M^dag M, a source and the normal equations of the even-odd
// system, the solver factories registered.
#ifndef VELTRA_TESTS_CG_SOLVERS_TEST_UTIL_H
#define VELTRA_TESTS_CG_SOLVERS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>

#include "actions/ferm/invert/syssolver_cg.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/linop_wrappers.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "solver_test_util.h"

namespace cgsolvertest {

using namespace linoptest;
using namespace solvertest;
using Veltra::PLUS;
using ZAM::LatticeFermion;
using ZAM::rb;

class Solvers : public ::testing::Test, public Lattice {
 protected:
  Solvers() {
    Veltra::LinOpSysSolverEnv::registerAll();
    Veltra::MdagMSysSolverEnv::registerAll();
    Veltra::MdagMMultiSysSolverEnv::registerAll();
  }
  State state = antiperiodicState(statestest::randomGauge(601));
  LinOpHandle eo{new Veltra::EvenOddPrecWilsonLinOp(state, real(0.2))};
  LinOpHandle un{new Veltra::UnprecWilsonLinOp(state, real(0.2))};
  LinOpHandle mdagm{new Veltra::MdagMLinOp<LatticeFermion>(un)};
  LatticeFermion chi = randomFermion(21);
  // The normal equations of the even-odd system: A^dag A and A^dag chi.
  LinOpHandle eoNormal{new Veltra::MdagMLinOp<LatticeFermion>(eo)};
  LatticeFermion eochi = adjointOf(*eo, chi);

  static LatticeFermion adjointOf(const LinOp& A, const LatticeFermion& x) {
    LatticeFermion y = ZAM::zero;
    A(y, x, Veltra::MINUS);
    return y;
  }
};

inline double value(const ZAM::Real& r) { return gaugetest::toDouble(r); }

}  // namespace cgsolvertest

#endif
