// Helpers of the overlap operator tests on a 4^3 x 8 lattice: H = gamma5 M
// with M the Wilson operator of mass 0.5 on random links, whose
// |eigenvalues| lie in [0.5, 8.5] (the hermitian part of M is at least
// Mass, its norm at most 8 + Mass), so a Zolotarev fraction on that
// interval needs no projected modes. The fixture makes each operator
// (sign function, overlap operator, chiral normal block) in its single
// or double pass form; the low-mode fixture the same on the free field
// made pure gauge, with its exact low modes.
#ifndef VELTRA_TESTS_OVERLAP_LINOPS_TEST_UTIL_H
#define VELTRA_TESTS_OVERLAP_LINOPS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <string>

#include "actions/ferm/linop/lg5eps_w.h"
#include "actions/ferm/linop/lovddag_w.h"
#include "actions/ferm/linop/lovlapms_w.h"
#include "overlap_test_util.h"
#include "solver_test_util.h"

namespace overlaplinoptest {

using namespace overlaptest;
using linoptest::inner;
using linoptest::randomFermion;
using linoptest::relDist;
using Veltra::CH_MINUS;
using Veltra::CH_PLUS;
using Veltra::MINUS;
using Veltra::PLUS;

typedef Veltra::LinearOperator<LatticeFermion> Op;
typedef Veltra::Handle<Op> OpH;

constexpr double kRsd = 1e-10;

// Which operator, which solve.
enum Kind { kSign, kOverlap, kChiral };

class Overlap : public ::testing::Test, public linoptest::Lattice {
 protected:
  Veltra::UnprecWilsonFermAct aux = wilsonAux(0.5);
  linoptest::State state = linoptest::antiperiodicState(statestest::randomGauge(2801));
  PartialFraction pf = zolotarevOn(0.5, 8.5, 20);
  Fields noVec;
  Reals noSign;
  LatticeFermion a = randomFermion(31), b = randomFermion(32);

  OpH make(Kind k, bool dbl, double mass = 0, Veltra::Chirality ch = CH_PLUS, int maxcg = 1000) {
    return build(k, dbl, state, pf, 0, noSign, noVec, mass, ch, maxcg);
  }
  static OpH build(Kind k, bool dbl, const linoptest::State& st, const PartialFraction& f,
                   int neig, const Reals& sign, const Fields& vec, double mass,
                   Veltra::Chirality ch, int maxcg, const Veltra::UnprecWilsonFermAct& A) {
    const ZAM::Real m(mass), r(kRsd);
    switch (k) {
      case kSign:
        if (dbl)
          return OpH(new Veltra::lg5eps_double_pass(A, st, f.numPoles, f.constCoeff, f.resP,
                                                    f.rootQ, neig, sign, vec, maxcg, r, 5));
        return OpH(new Veltra::lg5eps(A, st, f.numPoles, f.constCoeff, f.resP, f.rootQ, neig,
                                      sign, vec, maxcg, r, 5));
      case kOverlap:
        if (dbl)
          return OpH(new Veltra::lovlap_double_pass(A, st, m, f.numPoles, f.constCoeff, f.resP,
                                                    f.rootQ, neig, sign, vec, maxcg, r, 5));
        return OpH(new Veltra::lovlapms(A, st, m, f.numPoles, f.constCoeff, f.resP, f.rootQ,
                                        neig, sign, vec, maxcg, r, 5));
      default:
        if (dbl)
          return OpH(new Veltra::lovddag_double_pass(A, st, m, f.numPoles, f.constCoeff, f.resP,
                                                     f.rootQ, neig, sign, vec, maxcg, r, 5, ch));
        return OpH(new Veltra::lovddag(A, st, m, f.numPoles, f.constCoeff, f.resP, f.rootQ,
                                       neig, sign, vec, maxcg, r, 5, ch));
    }
  }
  OpH build(Kind k, bool dbl, const linoptest::State& st, const PartialFraction& f, int neig,
            const Reals& sign, const Fields& vec, double mass, Veltra::Chirality ch,
            int maxcg) const {
    return build(k, dbl, st, f, neig, sign, vec, mass, ch, maxcg, aux);
  }
  static LatticeFermion apply(const Op& A, const LatticeFermion& psi, Veltra::PlusMinus s) {
    LatticeFermion chi;
    statestest::coutOf([&] { A(chi, psi, s); });
    return chi;
  }
  // eps(H) psi from gamma5 eps(H): gamma5 (gamma5 eps(H) psi).
  static LatticeFermion eps(const Op& g5eps, const LatticeFermion& psi) {
    const LatticeFermion t = apply(g5eps, psi, PLUS);
    return ZAM::Gamma(15) * t;
  }
};

// The operators on the free field made pure gauge, periodic, with its exact
// low modes projected.
class OverlapLowModes : public Overlap {
 protected:
  ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(2802);
  linoptest::State pure = linoptest::periodicState(pureGauge());
  Veltra::UnprecWilsonFermAct light = wilsonAux(0.1);
  LowModes low = freeLowModes(g);
  // The fraction covers every |eigenvalue| (from 0.1), or only those above
  // the low modes (the next is sqrt((0.1 + 1 - cos(pi/4))^2 + 1/2) > 0.8).
  PartialFraction all = zolotarevOn(0.1, 8.1, 20), above = zolotarevOn(0.75, 8.1, 12);

  statestest::Gauge pureGauge() const {
    return gaugetest::gaugeTransformed(statestest::unitGauge(), g);
  }
  OpH op(Kind k, bool dbl, const PartialFraction& f, int neig, double mass = 0,
         Veltra::Chirality ch = CH_PLUS, int maxcg = 2000) const {
    return build(k, dbl, pure, f, neig, low.sign, low.vec, mass, ch, maxcg, light);
  }
};

}  // namespace overlaplinoptest

#endif
