// The typed suite of the Wilson-type operator tests on a 4^3 x 8 lattice:
// the fixture Operators<D> with the operators over the hopping term D, a
// random gauge field and two random fermions, run over the kernel-backed
// hopping term (the program's operators) and the reference one. Declared
// here once, so that every file of the suite runs over the same kinds.
#ifndef VELTRA_TESTS_WILSON_LINOPS_TEST_UTIL_H
#define VELTRA_TESTS_WILSON_LINOPS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "actions/ferm/linop/eoprec_parwilson_linop_w.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/unprec_hamberwu_linop_w.h"
#include "actions/ferm/linop/unprec_parwilson_linop_w.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "reference_dslash_test_util.h"

namespace wilsonlinoptest {

using namespace linoptest;
using Veltra::AnisoParam_t;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;
using ZAM::rb;

template <class D>
class Operators : public ::testing::Test, public Lattice {
 protected:
  typedef Veltra::EvenOddPrecWilsonLinOpT<D> EO;
  typedef Veltra::UnprecWilsonLinOpT<D> UN;
  typedef Veltra::EvenOddPrecParWilsonLinOpT<D> PEO;
  typedef Veltra::UnprecParWilsonLinOpT<D> PUN;
  typedef Veltra::UnprecHamberWuLinOpT<D> HW;

  Gauge u = statestest::randomGauge(501);
  LatticeFermion a = randomFermion(11), b = randomFermion(12);
};
typedef ::testing::Types<ReferenceWilsonDslash, Veltra::VEKWilsonDslash> Kinds;
TYPED_TEST_SUITE(Operators, Kinds);

}  // namespace wilsonlinoptest

#endif
