// Helpers of the overlap operator and action tests: the Wilson auxiliary
// action, a partial fraction of the sign function rescaled to an interval
// [lo, hi] of |eigenvalues| of H = gamma5 M, and the exact low modes of the
// free field made pure gauge.
//
// On a free field with periodic boundaries the constant spinors are
// eigenvectors of the Wilson operator with eigenvalue Mass, so the constant
// fields of definite chirality are eigenvectors of H with eigenvalue +Mass
// (positive chirality) and -Mass (negative); the next |eigenvalue| of H
// belongs to the lowest non-zero momentum. A gauge transformation g turns
// the links into g(x) g(x + mu)^+ and these eigenvectors into g v.
#ifndef VELTRA_TESTS_OVERLAP_TEST_UTIL_H
#define VELTRA_TESTS_OVERLAP_TEST_UTIL_H

#include <cmath>
#include <vector>

#include "actions/ferm/fermacts/wilson_fermacts_w.h"
#include "actions/ferm/fermacts/zolotarev.h"
#include "reference_dslash_test_util.h"

namespace overlaptest {

using linoptest::Cd;
using ZAM::LatticeFermion;
typedef ZAM::multi1d<ZAM::Real> Reals;
typedef ZAM::multi1d<LatticeFermion> Fields;

inline Veltra::UnprecWilsonFermAct wilsonAux(double mass) {
  Veltra::WilsonFermActParams p;
  p.Mass = ZAM::Real(mass);
  return Veltra::UnprecWilsonFermAct(linoptest::antiperiodicCreator(), p);
}

// The Zolotarev partial fraction of degree n for |x| in [lo, hi]:
// eps(H) = H (constCoeff + sum resP[s] / (H^2 + rootQ[s])).
struct PartialFraction {
  int numPoles = 0;
  ZAM::Real constCoeff;
  Reals resP, rootQ;
  double maxError = 0;
};
inline PartialFraction zolotarevOn(double lo, double hi, int n) {
  const double scale = 1 / hi;
  zolotarev_data* z = zolotarev(lo * scale, n, 0);
  PartialFraction f;
  f.numPoles = z->n_den_roots;
  f.maxError = z->max_error;
  f.constCoeff = ZAM::Real(z->partfrac[z->n_den_roots] * scale);
  f.resP.resize(f.numPoles);
  f.rootQ.resize(f.numPoles);
  for (int s = 0; s < f.numPoles; ++s) {
    f.resP[s] = ZAM::Real(z->partfrac[s] / scale);
    f.rootQ[s] = ZAM::Real(-z->den_roots[s] / (scale * scale));
  }
  zolotarev_free(z);
  return f;
}

// The constant fields of chirality `sign` (+1 or -1), orthonormal, times g.
inline std::vector<LatticeFermion> chiralConstants(int sign, const ZAM::LatticeColorMatrix& g) {
  std::vector<LatticeFermion> out, plain;
  const double vol = ZAM::Layout::vol();
  for (int s = 0; s < ZAM::Ns; ++s)
    for (int c = 0; c < ZAM::Nc; ++c) {
      LatticeFermion e = ZAM::zero;
      for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
        e.elem(i).elem(s).elem(c) = ZAM::RComplex<double>(1 / std::sqrt(vol), 0);
      const LatticeFermion g5e = ZAM::Gamma(15) * e;
      LatticeFermion v = ZAM::Real(0.5) * (e + ZAM::Real(sign) * g5e);
      for (const LatticeFermion& w : plain) {
        const ZAM::Complex k = ZAM::innerProduct(w, v);
        v -= k * w;
      }
      const double n = linoptest::norm(v);
      if (n < 0.5) continue;
      v *= ZAM::Real(1 / n);
      plain.push_back(v);
      out.push_back(g * v);
    }
  return out;
}

// The low modes of the pure-gauge field: the positive-chirality constants
// (eigenvalue +Mass of H), then the negative ones, with their signs.
struct LowModes {
  Fields vec;
  Reals sign;
};
inline LowModes freeLowModes(const ZAM::LatticeColorMatrix& g) {
  const std::vector<LatticeFermion> p = chiralConstants(1, g), m = chiralConstants(-1, g);
  LowModes l;
  l.vec.resize(int(p.size() + m.size()));
  l.sign.resize(l.vec.size());
  int k = 0;
  for (const LatticeFermion& v : p) l.vec[k] = v, l.sign[k++] = ZAM::Real(1);
  for (const LatticeFermion& v : m) l.vec[k] = v, l.sign[k++] = ZAM::Real(-1);
  return l;
}

// The projections (1 + c gamma5)/2 psi.
inline LatticeFermion chiralPart(const LatticeFermion& psi, int c) {
  const LatticeFermion g5 = ZAM::Gamma(15) * psi;
  return ZAM::Real(0.5) * (psi + ZAM::Real(c) * g5);
}

// |a - b| / |b| over all sites.
inline double relNorm(const LatticeFermion& a, const LatticeFermion& b) {
  const LatticeFermion d = a - b;
  return linoptest::norm(d) / linoptest::norm(b);
}

}  // namespace overlaptest

#endif
