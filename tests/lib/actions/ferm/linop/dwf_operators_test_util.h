// The fixture of the domain-wall operator tests on a 4^3 x 8 lattice: a
// random gauge field, a state antiperiodic in time, random five-dimensional
// fields of N5 = 4 slices, and the even-odd and unpreconditioned Shamir
// operators made from them (WilsonMass 1.8 unless a test asks otherwise).
#ifndef VELTRA_TESTS_DWF_OPERATORS_TEST_UTIL_H
#define VELTRA_TESTS_DWF_OPERATORS_TEST_UTIL_H

#include <gtest/gtest.h>

#include "actions/ferm/linop/eoprec_dwf_linop_array_w.h"
#include "actions/ferm/linop/unprec_dwf_linop_array_w.h"
#include "dwf_linops_test_util.h"

namespace dwftest {

typedef Veltra::EvenOddPrecDWLinOpArray EODWF;
typedef Veltra::UnprecDWLinOpArray UNDWF;
typedef Veltra::Handle<const ArrayOp> ArrayHandle;

// A row of the operator tables: quark mass, N5 and whether the links are
// anisotropic (t_dir 3, xi_0 2, nu 0.7).
struct Case {
  double m;
  int n5;
  bool anisotropic;
  Veltra::AnisoParam_t aniso() const {
    return anisotropic ? linoptest::aniso(3, 2.0, 0.7) : Veltra::AnisoParam_t();
  }
};

class DWFOperators : public ::testing::Test, public Lattice {
 protected:
  static constexpr int kN5 = 4;
  static constexpr double kOverMass = 1.8;
  Gauge u = statestest::randomGauge(703);
  State state = antiperiodicState(u);
  Fields a = randomFields(kN5, 21), b = randomFields(kN5, 22);

  EODWF* eo(double m, int n5 = kN5, const Veltra::AnisoParam_t& r = Veltra::AnisoParam_t(),
            double wm = kOverMass) const {
    return new EODWF(state, real(wm), real(m), n5, r);
  }
  UNDWF* un(double m, int n5 = kN5, const Veltra::AnisoParam_t& r = Veltra::AnisoParam_t(),
            double wm = kOverMass) const {
    return new UNDWF(state, real(wm), real(m), n5, r);
  }
};

}  // namespace dwftest

#endif
