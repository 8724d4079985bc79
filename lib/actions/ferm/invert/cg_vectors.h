// The vector steps of the conjugate-gradient kernels, on the operator's
// subset s, for a fermion field (LatticeFermion, LatticeStaggeredFermion)
// and for an array of LatticeFermion slices (the five-dimensional forms,
// slice by slice, their reductions summed over the slices before one
// global sum). For LatticeFermion they are the fast paths and fused
// kernels of the data-parallel layer; other field types take the
// expression statements, with the same values.
//
//  like(x)                     a field of x's kind (an array of x's size).
//  assign(z, x, s)             z = x.
//  zeroOn(z, s)                z = 0.
//  scaleTo(z, a, x, s)         z = a x.
//  axpyTo(z, a, x, y, s)       z = a x + y (z may be x or y).
//  axpbyTo(z, a, x, b, y, s)   z = a x + b y (z may be y).
//  norm2(x, s), innerProductReal(x, y, s)   one global sum each.
//  axpyNorm2(z, a, x, y, s)    z = a x + y, returns |z|^2: one global sum.
//  cgUpdate(psi, p, a, b, r, s)  psi = psi + a p, then p = b p + r.
//  applyNorm2, applyAxpyNorm2  an application of an operator with the
//                              step after it (see below).
//  siteFlops<F>()              flops of a multiply-add per site (48 for a
//                              four-spin field, 12 for a one-spin one),
//                              per slice for arrays.
#ifndef VELTRA_CG_VECTORS_H
#define VELTRA_CG_VECTORS_H

#include <type_traits>

#include "actions/ferm/linop/fused_cg_steps.h"
#include "zam.h"

namespace Veltra {
namespace cg_detail {

typedef ZAM::LatticeFermion LF;
typedef ZAM::multi1d<LF> LFArray;
typedef ZAM::OrderedSubset Sub;

inline double value(const ZAM::Real& r) { return r.elem().elem().elem().elem(); }

// ---- one field -------------------------------------------------------------------------------
template <class T>
T like(const T&) {
  return T();
}
template <class T>
void assign(T& z, const T& x, const Sub& s) {
  z[s] = x;
}
template <class T>
void zeroOn(T& z, const Sub& s) {
  z[s] = ZAM::zero;
}
template <class T>
void scaleTo(T& z, const ZAM::Real& a, const T& x, const Sub& s) {
  z[s] = a * x;
}
template <class T>
void axpyTo(T& z, const ZAM::Real& a, const T& x, const T& y, const Sub& s) {
  z[s] = y + a * x;
}
template <class T>
void axpbyTo(T& z, const ZAM::Real& a, const T& x, const ZAM::Real& b, const T& y,
             const Sub& s) {
  z[s] = a * x + b * y;
}
template <class T>
double norm2(const T& x, const Sub& s) {
  return value(ZAM::norm2(x, s));
}
template <class T>
double innerProductReal(const T& x, const T& y, const Sub& s) {
  return value(ZAM::innerProductReal(x, y, s));
}
template <class T>
double axpyNorm2(T& z, const ZAM::Real& a, const T& x, const T& y, const Sub& s) {
  axpyTo(z, a, x, y, s);
  return norm2(z, s);
}
inline double axpyNorm2(LF& z, const ZAM::Real& a, const LF& x, const LF& y, const Sub& s) {
  return value(ZAM::axpyNorm2(z, a, x, y, s));
}
// This node's part of axpyNorm2, so that the array form sums its slices
// before one global sum.
inline double nodeAxpyNorm2(LF& z, const ZAM::Real& a, const LF& x, const LF& y, const Sub& s) {
  return ZAM::nodeAxpyNorm2(z, a, x, y, s);
}
template <class T>
void cgUpdate(T& psi, T& p, const ZAM::Real& a, const ZAM::Real& b, const T& r, const Sub& s) {
  psi[s] += a * p;
  p[s] = b * p + r;
}
inline void cgUpdate(LF& psi, LF& p, const ZAM::Real& a, const ZAM::Real& b, const LF& r,
                     const Sub& s) {
  ZAM::cgUpdate(psi, p, a, b, r, s);
}

// ---- arrays of LatticeFermion slices ---------------------------------------------------------
inline LFArray like(const LFArray& x) { return LFArray(x.size()); }
inline void assign(LFArray& z, const LFArray& x, const Sub& s) {
  for (int k = 0; k < x.size(); ++k) cg_detail::assign(z[k], x[k], s);
}
inline void zeroOn(LFArray& z, const Sub& s) {
  for (int k = 0; k < z.size(); ++k) cg_detail::zeroOn(z[k], s);
}
inline void scaleTo(LFArray& z, const ZAM::Real& a, const LFArray& x, const Sub& s) {
  for (int k = 0; k < x.size(); ++k) cg_detail::scaleTo(z[k], a, x[k], s);
}
inline void axpyTo(LFArray& z, const ZAM::Real& a, const LFArray& x, const LFArray& y,
                   const Sub& s) {
  for (int k = 0; k < x.size(); ++k) cg_detail::axpyTo(z[k], a, x[k], y[k], s);
}
inline void axpbyTo(LFArray& z, const ZAM::Real& a, const LFArray& x, const ZAM::Real& b,
                    const LFArray& y, const Sub& s) {
  for (int k = 0; k < x.size(); ++k) cg_detail::axpbyTo(z[k], a, x[k], b, y[k], s);
}
inline double norm2(const LFArray& x, const Sub& s) { return value(ZAM::norm2(x, s)); }
inline double innerProductReal(const LFArray& x, const LFArray& y, const Sub& s) {
  return value(ZAM::innerProductReal(x, y, s));
}
inline double nodeAxpyNorm2(LFArray& z, const ZAM::Real& a, const LFArray& x, const LFArray& y,
                            const Sub& s) {
  double v = 0;
  for (int k = 0; k < x.size(); ++k) v += cg_detail::nodeAxpyNorm2(z[k], a, x[k], y[k], s);
  return v;
}
inline double axpyNorm2(LFArray& z, const ZAM::Real& a, const LFArray& x, const LFArray& y,
                        const Sub& s) {
  double v = nodeAxpyNorm2(z, a, x, y, s);
  ZAM::Internal::globalSumArray(&v, 1);
  return v;
}
inline void cgUpdate(LFArray& psi, LFArray& p, const ZAM::Real& a, const ZAM::Real& b,
                     const LFArray& r, const Sub& s) {
  for (int k = 0; k < psi.size(); ++k) cg_detail::cgUpdate(psi[k], p[k], a, b, r[k], s);
}

// ---- an application with the step after it ------------------------------------------------
// fusedSteps(M)  the fused steps of M (FusedCGSteps) when it has them and
// fuses now, else null: looked up once per solve.
// applyNorm2(M, f, chi, psi, isign, s)  chi = M psi, returns |chi|^2 on s;
// applyAxpyNorm2(M, f, r, a, work, psi, isign, s)  r = a M psi + r, returns
// |r|^2 on s (work holds M psi, or is the operator's scratch).
// With f (fusedSteps(M)) the operator does the step in its last pass, with
// the same bits; without, M is applied and then stepped.
template <class T, class Op>
const FusedCGSteps<T>* fusedSteps(const Op& M) {
  const FusedCGSteps<T>* f = dynamic_cast<const FusedCGSteps<T>*>(&M);
  return f != nullptr && f->fusesCGSteps() ? f : nullptr;
}
template <class Op, class T>
double applyNorm2(const Op& M, const FusedCGSteps<T>* f, T& chi, const T& psi, PlusMinus isign,
                  const Sub& s) {
  if (f) return f->applyNorm2(chi, psi, isign);
  M(chi, psi, isign);
  return cg_detail::norm2(chi, s);
}
template <class Op, class T>
double applyAxpyNorm2(const Op& M, const FusedCGSteps<T>* f, T& r, const ZAM::Real& a, T& work,
                      const T& psi, PlusMinus isign, const Sub& s) {
  if (f) return f->applyAxpyNorm2(r, a, work, psi, isign);
  M(work, psi, isign);
  return cg_detail::axpyNorm2(r, a, work, r, s);
}

// ---- flop units ------------------------------------------------------------------------------
template <class T>
constexpr unsigned long siteFlops() {
  return std::is_same<T, ZAM::LatticeStaggeredFermion>::value ? 12 : 48;
}
inline unsigned long slices(const LF&) { return 1; }
inline unsigned long slices(const ZAM::LatticeStaggeredFermion&) { return 1; }
inline unsigned long slices(const LFArray& x) { return static_cast<unsigned long>(x.size()); }

}  // namespace cg_detail
}  // namespace Veltra

#endif
