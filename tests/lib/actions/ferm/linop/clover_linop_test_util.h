// Helpers of the clover and SLIC operator tests on 4^3 x 8: the fixture with
// a near-unit field, two fermions and anisotropic clover parameters, the
// group of a SLIC state, gamma_5
// and its hermiticity check, and the force checks against finite
// differences.
#ifndef VELTRA_TESTS_CLOVER_LINOP_TEST_UTIL_H
#define VELTRA_TESTS_CLOVER_LINOP_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "actions/ferm/linop/eoprec_clover_linop_w.h"
#include "actions/ferm/linop/eoprec_slic_linop_w.h"
#include "actions/ferm/linop/unprec_clover_linop_w.h"
#include "clover_test_util.h"

namespace cloverlinoptest {

using namespace linoptest;
using namespace clovertest;
using statestest::sameBits;
using Veltra::EvenOddPrecCloverLinOp;
using Veltra::EvenOddPrecSLICLinOp;
using Veltra::MINUS;
using Veltra::PLUS;
using Veltra::UnprecCloverLinOp;
using ZAM::LatticeColorMatrix;
using ZAM::LatticeFermion;
using ZAM::rb;

typedef Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields>
    Generic;

class CloverOps : public ::testing::Test, public Lattice {
 protected:
  Gauge u = nearUnitGauge(701, 0.7);
  LatticeFermion a = randomFermion(31), b = randomFermion(32);
  Veltra::CloverFermActParams p = anisoParams(0.15, 1.2, 0.9, aniso(3, 1.4, 0.9));
};

// The fermion-state group of a SLIC state, antiperiodic in time, with
// n_smear stout steps of rho 0.11 in all four directions.
inline std::string slicGroup(int n_smear) {
  return "<FermState><Name>SLIC_FERM_STATE</Name><boundary>1 1 1 -1</boundary>"
         "<rho>0.11</rho><n_smear>" +
         std::to_string(n_smear) + "</n_smear><orthog_dir>-1</orthog_dir></FermState>";
}

inline LatticeFermion gamma5(const LatticeFermion& x) {
  LatticeFermion r = ZAM::Gamma(15) * x;
  return r;
}

// gamma_5 M(PLUS) gamma_5 = M(MINUS) on the operator's subset.
inline void expectGamma5Hermitian(const Veltra::LinearOperator<LatticeFermion>& M,
                           const LatticeFermion& b, const char* what) {
  LatticeFermion x, y;
  M(x, gamma5(b), PLUS);
  M(y, b, MINUS);
  EXPECT_LE(maxDiff(gamma5(x), y, M.subset()), 1e-13 * maxAbs(y)) << what;
  EXPECT_GT(maxAbs(y, M.subset()), 1.0) << what;
}

// Finite differences along u -> u + h X u against the forces of operators
// Op(State(c(u)), p), with respect to `links`:
//  expectForce  d/dh chi^dag M psi over M's subset = pairing(F_plus(chi,
//      psi)) + conj(pairing(F_minus(psi, chi))); with real = true only the
//      real parts (Re pairing(F_plus) + Re pairing(F_minus)), the identity a
//      real-linear chain rule such as the stout smearing's keeps;
//  expectLogDetForce  d/dh ln det A_ee = 2 Re pairing(derivLogDetEvenEvenLinOp).
struct ForceCheck {
  Gauge X = statestest::matrixField(933);
  double h = 1e-3;

  Cd numeric(const std::function<Cd(const Gauge&)>& value, const Gauge& u) const {
    return derivative([&](double t) { return value(statestest::leftPerturbed(u, X, t)); }, h);
  }
  template <class Op>
  void expectForce(const Creator& c, const Gauge& u, const Veltra::CloverFermActParams& p,
                   const Gauge& links, const LatticeFermion& chi, const LatticeFermion& psi,
                   bool real) const {
    const Cd fd = numeric(
        [&](const Gauge& v) {
          const Op M(State((*c)(v)), p);
          LatticeFermion x;
          M(x, psi, PLUS);
          return inner(chi, x, M.subset());
        },
        u);
    const Op M(State((*c)(u)), p);
    Gauge Fp, Fm;
    M.deriv(Fp, chi, psi, PLUS);
    M.deriv(Fm, psi, chi, MINUS);
    const Cd plus = pairing(X, links, Fp), minus = pairing(X, links, Fm);
    if (real) {
      const double an = plus.real() + minus.real();
      EXPECT_LE(std::fabs(an - fd.real()), 1e-8 * std::fabs(fd.real())) << an << " vs " << fd;
      EXPECT_GT(std::fabs(fd.real()), 0.1);
    } else {
      const Cd an = plus + std::conj(minus);
      EXPECT_LE(relDist(an, fd), 1e-8) << an << " vs " << fd;
      EXPECT_GT(std::abs(fd), 0.1);
    }
  }
  template <class Op>
  void expectLogDetForce(const Creator& c, const Gauge& u, const Veltra::CloverFermActParams& p,
                         const Gauge& links) const {
    const double fd = numeric(
                          [&](const Gauge& v) {
                            const Op M(State((*c)(v)), p);
                            return Cd(gaugetest::toDouble(M.logDetEvenEvenLinOp()), 0);
                          },
                          u)
                          .real();
    Gauge L;
    Op(State((*c)(u)), p).derivLogDetEvenEvenLinOp(L, PLUS);
    const double an = 2 * pairing(X, links, L).real();
    EXPECT_LE(std::fabs(an - fd), 1e-8 * std::fabs(fd)) << an << " vs " << fd;
    EXPECT_GT(std::fabs(fd), 0.01);
  }
};

}  // namespace cloverlinoptest

#endif
