// The blocks of the even-odd Shamir domain-wall operator written as
// whole-field statements of the data-parallel layer (chiral projections,
// scalings, sums over one checkerboard), slice by slice in the order the
// operator defines them: the route that the operator's one-pass forms must
// reproduce bit for bit. With c = 5 - WilsonMass (isotropic), k = 1/c,
// f = 1 / (1 + m / c^N5):
//  referenceDiag(chi, psi, up, c, m, sub)      A psi (up: P+ couples to s-1,
//      PLUS) or A^dag psi on sub;
//  referenceDiagInv(chi, psi, up, k, f, m, sub)  A^-1 psi (A^dag^-1).
//  referenceSchur(M, chi, psi, isign)  A_oo psi - (-1/2 D_oe) A_ee^-1 (-1/2
//      D_eo) psi on the odd sites from these blocks and M's hopping term.
#ifndef VELTRA_TESTS_DWF_REFERENCE_TEST_UTIL_H
#define VELTRA_TESTS_DWF_REFERENCE_TEST_UTIL_H

#include "actions/ferm/linop/chiral_projection_w.h"
#include "actions/ferm/linop/lwldslash_array_vek_w.h"
#include "dwf_linops_test_util.h"

namespace dwftest {

template <bool Up>
void referenceDiag(Fields& chi, const Fields& psi, const ZAM::Real& c, const ZAM::Real& m,
                   const ZAM::OrderedSubset& sub) {
  using Veltra::chiralProjection;
  const int n = psi.size();
  for (int s = 1; s < n - 1; ++s) {
    chi[s][sub] = c * psi[s] - chiralProjection<Up>(psi[s - 1]);
    chi[s][sub] -= chiralProjection<!Up>(psi[s + 1]);
  }
  chi[0][sub] = c * psi[0] + m * chiralProjection<Up>(psi[n - 1]);
  chi[0][sub] -= chiralProjection<!Up>(psi[1]);
  chi[n - 1][sub] = c * psi[n - 1] + m * chiralProjection<!Up>(psi[0]);
  chi[n - 1][sub] -= chiralProjection<Up>(psi[n - 2]);
}

template <bool Q>
void referenceDiagInv(Fields& chi, const Fields& psi, const ZAM::Real& k, const ZAM::Real& f,
                      const ZAM::Real& m, const ZAM::OrderedSubset& sub) {
  using Veltra::chiralProjection;
  const int n = psi.size();
  const ZAM::Real g = f * k;
  ZAM::Real h = m * k * k * f;
  chi[0][sub] = k * psi[0];
  chi[n - 1][sub] = g * psi[n - 1] - h * chiralProjection<!Q>(psi[0]);
  h = h * k;
  for (int s = 1; s < n - 1; ++s) {
    chi[s][sub] = k * psi[s] + k * chiralProjection<Q>(chi[s - 1]);
    chi[n - 1][sub] -= h * chiralProjection<!Q>(psi[s]);
    h = h * k;
  }
  chi[n - 1][sub] += g * chiralProjection<Q>(chi[n - 2]);
  for (int s = n - 2; s >= 0; --s) chi[s][sub] += k * chiralProjection<!Q>(chi[s + 1]);
  h = m * k;
  for (int s = 0; s < n - 1; ++s) {
    chi[s][sub] -= h * chiralProjection<Q>(chi[n - 1]);
    h = h * k;
  }
}

// The coefficients of the isotropic operator of height wm and mass m.
struct ReferenceCoefficients {
  ZAM::Real c, k, f, m;
  ReferenceCoefficients(double wm, double mass, int n5) {
    const double cc = 1 + (1 + 3 - wm);
    c = cc;
    k = 1 / cc;
    f = 1 / (1 + mass / std::pow(cc, n5));
    m = mass;
  }
};

inline void referenceDiag(Fields& chi, const Fields& psi, Veltra::PlusMinus isign,
                          const ReferenceCoefficients& r, int cb) {
  if (isign == Veltra::PLUS)
    referenceDiag<true>(chi, psi, r.c, r.m, ZAM::rb[cb]);
  else
    referenceDiag<false>(chi, psi, r.c, r.m, ZAM::rb[cb]);
}
inline void referenceDiagInv(Fields& chi, const Fields& psi, Veltra::PlusMinus isign,
                             const ReferenceCoefficients& r, int cb) {
  if (isign == Veltra::PLUS)
    referenceDiagInv<true>(chi, psi, r.k, r.f, r.m, ZAM::rb[cb]);
  else
    referenceDiagInv<false>(chi, psi, r.k, r.f, r.m, ZAM::rb[cb]);
}

// chi_o = A psi_o - (-1/2 D_oe) A^-1 (-1/2 D_eo) psi_o, every step a
// whole-field statement on its checkerboard.
inline void referenceSchur(const Veltra::VEKWilsonDslashArray& D, const ReferenceCoefficients& r,
                           Fields& chi, const Fields& psi, Veltra::PlusMinus isign) {
  const int n = psi.size();
  const ZAM::Real mhalf(-0.5);
  Fields t1(n), t2(n);
  D.apply(t1, psi, isign, 0);
  for (int s = 0; s < n; ++s) t1[s][ZAM::rb[0]] *= mhalf;
  referenceDiagInv(t2, t1, isign, r, 0);
  D.apply(t1, t2, isign, 1);
  for (int s = 0; s < n; ++s) t1[s][ZAM::rb[1]] *= mhalf;
  referenceDiag(chi, psi, isign, r, 1);
  for (int s = 0; s < n; ++s) chi[s][ZAM::rb[1]] -= t1[s];
}

}  // namespace dwftest

#endif
