// The vector steps of the conjugate-gradient kernels, on the operator's
// subset s. For LatticeFermion they are the fused kernels of the
// data-parallel layer (one pass each, one global sum per reduction); any
// other field type takes the expression statements with the same values.
//
//  axpyNorm2(z, a, x, y, s)  z = a x + y on s; returns |z|^2 over s.
//  cgUpdate(psi, p, a, b, r, s)  psi = psi + a p, then p = b p + r, on s.
//  siteFlops<T>()            flops of one complex multiply-add per site
//                            component pair, the unit of the flop counts
//                            (48 for LatticeFermion: 4 x 3 x 4).
#ifndef VELTRA_CG_VECTORS_H
#define VELTRA_CG_VECTORS_H

#include "zam.h"

namespace Veltra {
namespace cg_detail {

inline ZAM::Real axpyNorm2(ZAM::LatticeFermion& z, const ZAM::Real& a,
                           const ZAM::LatticeFermion& x, const ZAM::LatticeFermion& y,
                           const ZAM::OrderedSubset& s) {
  return ZAM::axpyNorm2(z, a, x, y, s);
}
template <class T>
ZAM::Real axpyNorm2(T& z, const ZAM::Real& a, const T& x, const T& y,
                    const ZAM::OrderedSubset& s) {
  z[s] = y + a * x;
  return ZAM::norm2(z, s);
}

inline void cgUpdate(ZAM::LatticeFermion& psi, ZAM::LatticeFermion& p, const ZAM::Real& a,
                     const ZAM::Real& b, const ZAM::LatticeFermion& r,
                     const ZAM::OrderedSubset& s) {
  ZAM::cgUpdate(psi, p, a, b, r, s);
}
template <class T>
void cgUpdate(T& psi, T& p, const ZAM::Real& a, const ZAM::Real& b, const T& r,
              const ZAM::OrderedSubset& s) {
  psi[s] += a * p;
  p[s] = b * p + r;
}

// Real flops of a multiply-add over one site's complex components: 4 per
// complex number, so 48 for a four-spin fermion (12 components) and 12 for
// a one-spin one.
template <class T>
constexpr unsigned long siteFlops() {
  return std::is_same<T, ZAM::LatticeFermion>::value ? 48 : 12;
}

inline double value(const ZAM::Real& r) { return r.elem().elem().elem().elem(); }

}  // namespace cg_detail
}  // namespace Veltra

#endif
