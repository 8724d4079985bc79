// The even-odd kinds of linear operator (see linearop.h for the common
// contract): operators split into blocks on the even (rb[0]) and odd (rb[1])
// checkerboards, with the generic algorithms built from the blocks.
//
// EvenOddPrecLinearOperator<T,P,Q>  the Schur complement on the odd sites,
//   S = A_oo - D_oe A_ee^-1 D_eo. Blocks, each (chi, psi, isign) and each
//   writing only its target checkerboard of chi: evenEvenLinOp (A_ee),
//   evenEvenInvLinOp (A_ee^-1), evenOddLinOp (D_eo: odd sites of psi into
//   even sites of chi), oddEvenLinOp (D_oe), oddOddLinOp (A_oo). For MINUS
//   the blocks give their adjoints.
//   operator()   the Schur complement from the five blocks, then the
//                boundary condition on the odd sites; the even sites of chi
//                keep what oddOddLinOp left there.
//   subset()     rb[1].
//   unprecLinOp  the full operator on all sites from the four blocks, then
//                the boundary condition on all sites.
//   derivXxxLinOp  the force of each block; derivUnprecLinOp their sum,
//                then the boundary condition's zero.
//   xxxNFlops    0 unless a kind counts them.
// EvenOddPrecConstDetLinearOperator<T,P,Q>  A_ee does not depend on the
//   links: deriv is the force of the Schur complement from the off-diagonal
//   block forces alone; the four block forces end the job with "EvenOdd: not
//   implemented" unless a kind provides them.
// EvenOddPrecLogDetLinearOperator<T,P,Q>  A_ee depends on the links: deriv
//   includes the diagonal block forces; logDetEvenEvenLinOp() is log det A_ee
//   on this lattice; derivLogDetEvenEvenLinOp and the block forces end the
//   job through ZAM::fatal with "EvenOdd: not implemented" unless a kind
//   provides them.
// EvenOddLinearOperator<T,P,Q>  (staggered fermions) an operator on all
//   sites assembled from four blocks, without an inverse block; operator()
//   applies the boundary condition to the odd sites only; nFlops() is the
//   sum of the block counts; deriv sums the block forces (which by default
//   end the job) and ends with the boundary condition's zero.
//
// Force arrays are summed direction by direction; arrays of different
// lengths end the job (multi1d's size check).
#ifndef VELTRA_EOPREC_LINOP_H
#define VELTRA_EOPREC_LINOP_H

#include "actions/ferm/linop/linearop.h"

namespace Veltra {

namespace linop_detail {
// dU += (or -=) the force that make(f) writes into a fresh array f.
template <class P, class Make>
void addForce(P& dU, const Make& make, bool subtract = false) {
  P f;
  make(f);
  if (subtract)
    dU -= f;
  else
    dU += f;
}

// The block algorithms below serve the operators on one field (T) and on
// arrays of fifth-dimension slices (multi1d<T>) alike; these helpers give
// a work field of the shape of f and the sums on one checkerboard, slice
// by slice for arrays.
template <class T>
T workLike(const T&) {
  return T();
}
template <class T>
ZAM::multi1d<T> workLike(const ZAM::multi1d<T>& f) {
  return ZAM::multi1d<T>(f.size());
}
// chi = a + b on the sites of s.
template <class T>
void sumOn(T& chi, const ZAM::OrderedSubset& s, const T& a, const T& b) {
  chi[s] = a + b;
}
template <class T>
void sumOn(ZAM::multi1d<T>& chi, const ZAM::OrderedSubset& s, const ZAM::multi1d<T>& a,
           const ZAM::multi1d<T>& b) {
  if (chi.size() != a.size()) chi.resize(a.size());
  for (int i = 0; i < a.size(); ++i) chi[i][s] = a[i] + b[i];
}
// chi -= a on the sites of s.
template <class T>
void subtractOn(T& chi, const ZAM::OrderedSubset& s, const T& a) {
  chi[s] -= a;
}
template <class T>
void subtractOn(ZAM::multi1d<T>& chi, const ZAM::OrderedSubset& s, const ZAM::multi1d<T>& a) {
  for (int i = 0; i < a.size(); ++i) chi[i][s] -= a[i];
}

// chi = the operator assembled from the four blocks of op: A_ee psi + D_eo
// psi on the even sites, D_oe psi + A_oo psi on the odd ones.
template <class Op, class T>
void assembleBlocks(const Op& op, T& chi, const T& psi, PlusMinus isign) {
  T tmp1 = workLike(psi), tmp2 = workLike(psi);
  op.evenEvenLinOp(tmp1, psi, isign);
  op.evenOddLinOp(tmp2, psi, isign);
  sumOn(chi, ZAM::rb[0], tmp1, tmp2);
  op.oddEvenLinOp(tmp1, psi, isign);
  op.oddOddLinOp(tmp2, psi, isign);
  sumOn(chi, ZAM::rb[1], tmp1, tmp2);
}
// dU = the sum of the four block forces of op.
template <class Op, class P, class T>
void sumBlockForces(const Op& op, P& dU, const T& chi, const T& psi, PlusMinus isign) {
  op.derivEvenEvenLinOp(dU, chi, psi, isign);
  addForce(dU, [&](P& f) { op.derivEvenOddLinOp(f, chi, psi, isign); });
  addForce(dU, [&](P& f) { op.derivOddEvenLinOp(f, chi, psi, isign); });
  addForce(dU, [&](P& f) { op.derivOddOddLinOp(f, chi, psi, isign); });
}
// chi_o = (A_oo - D_oe A_ee^-1 D_eo) psi_o from the blocks of op, then the
// boundary condition on the odd sites.
template <class Op, class T>
void schurComplement(const Op& op, T& chi, const T& psi, PlusMinus isign) {
  T tmp1 = workLike(psi), tmp2 = workLike(psi);
  op.evenOddLinOp(tmp1, psi, isign);
  op.evenEvenInvLinOp(tmp2, tmp1, isign);
  op.oddEvenLinOp(tmp1, tmp2, isign);
  op.oddOddLinOp(chi, psi, isign);
  subtractOn(chi, ZAM::rb[1], tmp1);
  op.getFermBC().modifyF(chi, ZAM::rb[1]);
}
// The force of chi^dag S psi with A_ee and A_oo constant: minus the D_oe
// force between chi and A_ee^-1 D_eo psi and minus the D_eo force between
// (D_oe A_ee^-1)^dag chi and psi; the adjoint of D_oe is D_eo with the
// opposite sign.
template <class Op, class P, class T>
void constDetSchurForce(const Op& op, P& dU, const T& chi, const T& psi, PlusMinus isign) {
  const PlusMinus msign = oppositeSign(isign);
  T tmp1 = workLike(psi), tmp2 = workLike(psi);
  op.evenOddLinOp(tmp1, psi, isign);
  op.evenEvenInvLinOp(tmp2, tmp1, isign);
  op.derivOddEvenLinOp(dU, chi, tmp2, isign);
  op.evenOddLinOp(tmp1, chi, msign);
  op.evenEvenInvLinOp(tmp2, tmp1, msign);
  addForce(dU, [&](P& f) { op.derivEvenOddLinOp(f, tmp2, psi, isign); });
  for (int mu = 0; mu < dU.size(); ++mu) dU[mu] *= ZAM::Real(-1.0);
  op.getFermBC().zero(dU);
}
}  // namespace linop_detail

// The four block forces of a kind that does not provide them: each ends the
// job through ZAM::fatal with "EvenOdd: not implemented". F is the field
// type the blocks take (T, or the arrays of linearop_array.h), P the force;
// VIRT and OVR are `virtual` or `override` (one of them empty).
#define VELTRA_EVENODD_BLOCK_FORCES_NOT_IMPLEMENTED_OF(F, VIRT, OVR)                      \
  VIRT void derivEvenEvenLinOp(P&, const F&, const F&, PlusMinus) const OVR {             \
    ZAM::fatal("EvenOdd: not implemented");                                               \
  }                                                                                       \
  VIRT void derivEvenOddLinOp(P&, const F&, const F&, PlusMinus) const OVR {              \
    ZAM::fatal("EvenOdd: not implemented");                                               \
  }                                                                                       \
  VIRT void derivOddEvenLinOp(P&, const F&, const F&, PlusMinus) const OVR {              \
    ZAM::fatal("EvenOdd: not implemented");                                               \
  }                                                                                       \
  VIRT void derivOddOddLinOp(P&, const F&, const F&, PlusMinus) const OVR {               \
    ZAM::fatal("EvenOdd: not implemented");                                               \
  }
#define VELTRA_EVENODD_BLOCK_FORCES_NOT_IMPLEMENTED(VIRT, OVR) \
  VELTRA_EVENODD_BLOCK_FORCES_NOT_IMPLEMENTED_OF(T, VIRT, OVR)

template <class T, class P, class Q>
class EvenOddPrecLinearOperator : public DiffLinearOperator<T, P, Q> {
 public:
  ~EvenOddPrecLinearOperator() override {}

  using LinearOperator<T>::operator();
  // chi_o = (A_oo - D_oe A_ee^-1 D_eo) psi_o.
  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    linop_detail::schurComplement(*this, chi, psi, isign);
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::rb[1]; }
  unsigned long nFlops() const override { return 0; }

  using DiffLinearOperator<T, P, Q>::deriv;
  void deriv(P& dU, const T& chi, const T& psi, PlusMinus isign) const override = 0;

  virtual void evenEvenLinOp(T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual void evenEvenInvLinOp(T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual void evenOddLinOp(T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual void oddEvenLinOp(T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual void oddOddLinOp(T& chi, const T& psi, PlusMinus isign) const = 0;

  virtual void unprecLinOp(T& chi, const T& psi, PlusMinus isign) const {
    linop_detail::assembleBlocks(*this, chi, psi, isign);
    this->getFermBC().modifyF(chi);
  }

  virtual void derivEvenEvenLinOp(P& dU, const T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual void derivEvenOddLinOp(P& dU, const T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual void derivOddEvenLinOp(P& dU, const T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual void derivOddOddLinOp(P& dU, const T& chi, const T& psi, PlusMinus isign) const = 0;

  virtual void derivUnprecLinOp(P& dU, const T& chi, const T& psi, PlusMinus isign) const {
    linop_detail::sumBlockForces(*this, dU, chi, psi, isign);
    this->getFermBC().zero(dU);
  }

  virtual unsigned long evenEvenNFlops() const { return 0; }
  virtual unsigned long evenOddNFlops() const { return 0; }
  virtual unsigned long oddEvenNFlops() const { return 0; }
  virtual unsigned long oddOddNFlops() const { return 0; }
  virtual unsigned long evenEvenInvNFlops() const { return 0; }
};

template <class T, class P, class Q>
class EvenOddPrecConstDetLinearOperator : public EvenOddPrecLinearOperator<T, P, Q> {
 public:
  ~EvenOddPrecConstDetLinearOperator() override {}

  using DiffLinearOperator<T, P, Q>::deriv;
  // The force of chi^dag S psi from the off-diagonal block forces alone.
  void deriv(P& dU, const T& chi, const T& psi, PlusMinus isign) const override {
    linop_detail::constDetSchurForce(*this, dU, chi, psi, isign);
  }

  VELTRA_EVENODD_BLOCK_FORCES_NOT_IMPLEMENTED(, override)
};

template <class T, class P, class Q>
class EvenOddPrecLogDetLinearOperator : public EvenOddPrecLinearOperator<T, P, Q> {
 public:
  ~EvenOddPrecLogDetLinearOperator() override {}

  const ZAM::OrderedSubset& subset() const override { return ZAM::rb[1]; }

  using DiffLinearOperator<T, P, Q>::deriv;
  // The force of chi^dag S psi including the link dependence of A_ee and
  // A_oo.
  void deriv(P& dU, const T& chi, const T& psi, PlusMinus isign) const override {
    const PlusMinus msign = oppositeSign(isign);
    T tmp1, tmp2, tmp3;
    this->derivOddOddLinOp(dU, chi, psi, isign);

    this->evenOddLinOp(tmp1, psi, isign);
    this->evenEvenInvLinOp(tmp2, tmp1, isign);
    linop_detail::addForce(
        dU, [&](P& f) { this->derivOddEvenLinOp(f, chi, tmp2, isign); }, true);

    this->evenOddLinOp(tmp1, psi, isign);
    this->evenEvenInvLinOp(tmp2, tmp1, isign);
    this->evenOddLinOp(tmp1, chi, msign);
    this->evenEvenInvLinOp(tmp3, tmp1, msign);
    linop_detail::addForce(dU, [&](P& f) { this->derivEvenEvenLinOp(f, tmp3, tmp2, isign); });

    this->evenOddLinOp(tmp1, chi, msign);
    this->evenEvenInvLinOp(tmp3, tmp1, msign);
    linop_detail::addForce(
        dU, [&](P& f) { this->derivEvenOddLinOp(f, tmp3, psi, isign); }, true);

    this->getFermBC().zero(dU);
  }

  VELTRA_EVENODD_BLOCK_FORCES_NOT_IMPLEMENTED(, override)

  virtual void derivLogDetEvenEvenLinOp(P&, PlusMinus) const {
    ZAM::fatal("EvenOdd: not implemented");
  }
  virtual ZAM::Real logDetEvenEvenLinOp() const = 0;
};

template <class T, class P, class Q>
class EvenOddLinearOperator : public DiffLinearOperator<T, P, Q> {
 public:
  ~EvenOddLinearOperator() override {}

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    linop_detail::assembleBlocks(*this, chi, psi, isign);
    // The odd checkerboard only.
    this->getFermBC().modifyF(chi, ZAM::rb[1]);
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
  unsigned long nFlops() const override {
    return evenEvenNFlops() + evenOddNFlops() + oddEvenNFlops() + oddOddNFlops();
  }

  using DiffLinearOperator<T, P, Q>::deriv;
  void deriv(P& dU, const T& chi, const T& psi, PlusMinus isign) const override {
    linop_detail::sumBlockForces(*this, dU, chi, psi, isign);
    this->getFermBC().zero(dU);
  }

  virtual void evenEvenLinOp(T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual void evenOddLinOp(T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual void oddEvenLinOp(T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual void oddOddLinOp(T& chi, const T& psi, PlusMinus isign) const = 0;

  VELTRA_EVENODD_BLOCK_FORCES_NOT_IMPLEMENTED(virtual, )

  virtual unsigned long evenEvenNFlops() const { return 0; }
  virtual unsigned long evenOddNFlops() const { return 0; }
  virtual unsigned long oddEvenNFlops() const { return 0; }
  virtual unsigned long oddOddNFlops() const { return 0; }
};

}  // namespace Veltra

#undef VELTRA_EVENODD_BLOCK_FORCES_NOT_IMPLEMENTED

#endif
