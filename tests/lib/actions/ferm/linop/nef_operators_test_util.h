// The fixture of the NEF-type operator tests, over the domain-wall one
// (dwf_operators_test_util.h: a 4^3 x 8 lattice, a random gauge field, a
// state antiperiodic in time, fields of N5 = 4 slices, WilsonMass 1.8):
// per-slice coefficient lists, the five NEF-type operators made from them,
// and the operator written independently of them, slice by slice from
// the four-dimensional Wilson operator D_W (UnprecWilsonLinOp at mass
// -WilsonMass), chiral projections and whole-field sums:
//   referenceNEF(Dw, b5, c5, m, psi)  (M psi)[s] = b5[s] D_W psi[s] +
//     psi[s] + (c5[s] D_W - 1) X[s], X[s] = P+ psi[s-1] + P- psi[s+1] with
//     psi[-1] = -m psi[N5-1], psi[N5] = -m psi[0].
#ifndef VELTRA_TESTS_NEF_OPERATORS_TEST_UTIL_H
#define VELTRA_TESTS_NEF_OPERATORS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <vector>

#include "actions/ferm/linop/eoprec_gennef_linop_array_w.h"
#include "actions/ferm/linop/eoprec_nef_linop_array_w.h"
#include "actions/ferm/linop/eoprec_ovdwf_linop_array_w.h"
#include "actions/ferm/linop/unprec_nef_linop_array_w.h"
#include "actions/ferm/linop/unprec_ovdwf_linop_array_w.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "dwf_operators_test_util.h"

namespace dwftest {

typedef Veltra::EvenOddPrecGenNEFDWLinOpArray EOGEN;
typedef Veltra::EvenOddPrecNEFDWLinOpArray EONEF;
typedef Veltra::EvenOddPrecOvDWLinOpArray EOOVDW;
typedef Veltra::UnprecNEFDWLinOpArray UNNEF;
typedef Veltra::UnprecOvDWLinOpArray UNOVDW;
typedef Veltra::EvenOddPrecNEFLikeLinOpBaseArray EONEFLIKE;
typedef std::vector<double> Coeffs;

inline ZAM::multi1d<ZAM::Real> reals(const Coeffs& v) {
  ZAM::multi1d<ZAM::Real> r(static_cast<int>(v.size()));
  for (int s = 0; s < r.size(); ++s) r[s] = v[s];
  return r;
}
// Per-slice coefficients that differ from slice to slice (N5 up to 8).
inline Coeffs variedB5(int n5) {
  const double v[] = {1.3, 0.7, 1.1, 0.55, 1.6, 0.9, 1.25, 0.8};
  return Coeffs(v, v + n5);
}
inline Coeffs variedC5(int n5) {
  const double v[] = {0.3, -0.2, 0.45, 0.1, 0.6, -0.35, 0.25, 0.5};
  return Coeffs(v, v + n5);
}

class NEFOperators : public DWFOperators {
 protected:
  EOGEN* gen(double m, const Coeffs& b5, const Coeffs& c5, double wm = kOverMass) const {
    return new EOGEN(state, real(wm), real(m), reals(b5), reals(c5), static_cast<int>(b5.size()));
  }
  UNNEF* unnef(double m, const Coeffs& b5, const Coeffs& c5, double wm = kOverMass) const {
    return new UNNEF(state, real(wm), reals(b5), reals(c5), real(m), static_cast<int>(b5.size()));
  }
  EONEF* eonef(double m, double b5, double c5, int n5 = kN5, double wm = kOverMass) const {
    return new EONEF(state, real(wm), real(b5), real(c5), real(m), n5);
  }
  EOOVDW* eoovdw(double m, int n5 = kN5, double wm = kOverMass) const {
    return new EOOVDW(state, real(wm), real(m), n5);
  }
  UNOVDW* unovdw(double m, int n5 = kN5, double wm = kOverMass) const {
    return new UNOVDW(state, real(wm), real(m), n5);
  }
};

inline Fields referenceNEF(const Veltra::UnprecWilsonLinOp& Dw, const Coeffs& b5,
                           const Coeffs& c5, double m, const Fields& psi) {
  const int n = psi.size();
  Fields chi(n);
  ZAM::LatticeFermion X, DwX, Dwpsi;
  for (int s = 0; s < n; ++s) {
    const ZAM::LatticeFermion lower = s == 0 ? ZAM::LatticeFermion(real(-m) * psi[n - 1])
                                             : ZAM::LatticeFermion(psi[s - 1]);
    const ZAM::LatticeFermion upper = s == n - 1 ? ZAM::LatticeFermion(real(-m) * psi[0])
                                                 : ZAM::LatticeFermion(psi[s + 1]);
    X = ZAM::chiralProjectPlus(lower) + ZAM::chiralProjectMinus(upper);
    Dw(DwX, X, Veltra::PLUS);
    Dw(Dwpsi, psi[s], Veltra::PLUS);
    chi[s] = real(b5[s]) * Dwpsi + psi[s] + real(c5[s]) * DwX - X;
  }
  return chi;
}

}  // namespace dwftest

#endif
