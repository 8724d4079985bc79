// Operators made from another operator without copying it. Each holds the
// wrapped operator M through a Handle: built from a plain pointer it takes
// the operator over, built from a Handle it shares it. Everything fails as
// the wrapped operator does.
//
// lopscl<T, R>(M, scale)  chi = scale M psi on M's subset (other sites keep
//      what M left there); nFlops() 0.
// MdagMLinOp<T>(M)        chi = M^dag M psi whatever isign is (the operator
//      is hermitian); subset M's; nFlops() 2 M.nFlops().
// lgherm<T>(M)            chi = gamma5 M psi on M's subset, whatever isign
//      is: the hermitian form of a gamma5-hermitian M; nFlops() 0.
// DiffMdagMLinOp<T,P,Q>(M)  M^dag M as lMdagM, with its force
//      deriv(dU, chi, psi, isign) = force of chi^dag M^dag M psi: M's MINUS
//      force of (chi, M psi) plus its PLUS force of (M chi, psi) (isign is
//      ignored; the boundary condition's zero is the one inside M's forces);
//      the epsilon form passes epsilon to M's applications and forces;
//      getFermBC() M's; nFlops() 2 M.nFlops().
// The epsilon forms of operator() ignore epsilon (LinearOperator's).
//
// The same on arrays of N5 fifth-dimension slices (linearop_array.h), each
// with A's size() and subset(); MdagMLinOpArray is in linearop_array.h:
// lopsclArray<T, S>(A, factor)  chi = factor A psi, slice by slice on A's
//      subset (other sites keep what A left there); nFlops() 0.
// lg5RHermArray<T>(A)  chi[s] = gamma5 (A psi)[N5-1-s] on A's subset,
//      whatever isign is: gamma5 times the reflection of the fifth
//      dimension times A, the hermitian form of a domain-wall-like A;
//      nFlops() 0.
// DiffMdagMLinOpArray<T,P,Q>(A)  A^dag A with its force as DiffMdagMLinOp
//      (A's MINUS force of (chi, A psi) plus its PLUS force of (A chi, psi);
//      isign ignored), getFermBC() A's, nFlops() 2 A.nFlops().
#ifndef VELTRA_LINOP_WRAPPERS_H
#define VELTRA_LINOP_WRAPPERS_H

#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/linearop_array.h"
#include "core/handle.h"

namespace Veltra {

// chi = M^dag M psi.
template <class T>
void applyMdagM(const LinearOperator<T>& M, T& chi, const T& psi) {
  T tmp;
  M(tmp, psi, PLUS);
  M(chi, tmp, MINUS);
}

// dU = the force of chi^dag M^dag M psi in tmp's shape (a field or an
// array): M's MINUS force of (chi, M psi) plus its PLUS force of (M chi,
// psi); eps (none, or the epsilon) goes to every application and force.
template <class Op, class F, class P, class... Eps>
void mdagmForce(const Op& M, P& dU, const F& chi, const F& psi, F tmp, const Eps&... eps) {
  M(tmp, psi, PLUS, eps...);
  M.deriv(dU, chi, tmp, MINUS, eps...);
  M(tmp, chi, PLUS, eps...);
  P dUtmp;
  M.deriv(dUtmp, tmp, psi, PLUS, eps...);
  dU += dUtmp;
}

template <class T, class R>
class lopscl : public LinearOperator<T> {
 public:
  lopscl(LinearOperator<T>* A, const R& scale_) : M(A), scale(scale_) {}
  lopscl(Handle<const LinearOperator<T>> A, const R& scale_) : M(A), scale(scale_) {}
  ~lopscl() override {}

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    const ZAM::OrderedSubset& s = M->subset();
    (*M)(chi, psi, isign);
    chi[s] *= scale;
  }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }

 private:
  Handle<const LinearOperator<T>> M;
  R scale;
};

template <class T>
class MdagMLinOp : public LinearOperator<T> {
 public:
  explicit MdagMLinOp(LinearOperator<T>* A) : M(A) {}
  explicit MdagMLinOp(Handle<const LinearOperator<T>> A) : M(A) {}
  ~MdagMLinOp() override {}

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus) const override { applyMdagM(*M, chi, psi); }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }
  unsigned long nFlops() const override { return 2 * M->nFlops(); }

 private:
  Handle<const LinearOperator<T>> M;
};

template <class T>
class lgherm : public LinearOperator<T> {
 public:
  explicit lgherm(LinearOperator<T>* A) : M(A) {}
  explicit lgherm(Handle<const LinearOperator<T>> A) : M(A) {}
  ~lgherm() override {}

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus) const override {
    const ZAM::OrderedSubset& s = M->subset();
    T tmp;
    (*M)(tmp, psi, PLUS);
    chi[s] = ZAM::GammaConst<ZAM::Ns, 15>() * tmp;
  }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }

 private:
  Handle<const LinearOperator<T>> M;
};

template <class T, class P, class Q>
class DiffMdagMLinOp : public DiffLinearOperator<T, P, Q> {
 public:
  explicit DiffMdagMLinOp(DiffLinearOperator<T, P, Q>* A) : M(A) {}
  explicit DiffMdagMLinOp(Handle<const DiffLinearOperator<T, P, Q>> A) : M(A) {}
  ~DiffMdagMLinOp() override {}

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus) const override { applyMdagM(*M, chi, psi); }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }
  unsigned long nFlops() const override { return 2 * M->nFlops(); }
  const FermBC<T, P, Q>& getFermBC() const override { return M->getFermBC(); }

  void deriv(P& dU, const T& chi, const T& psi, PlusMinus) const override {
    mdagmForce(*M, dU, chi, psi, T());
  }
  void deriv(P& dU, const T& chi, const T& psi, PlusMinus,
             const ZAM::Real& epsilon) const override {
    mdagmForce(*M, dU, chi, psi, T(), epsilon);
  }

 private:
  Handle<const DiffLinearOperator<T, P, Q>> M;
};

template <class T, class S>
class lopsclArray : public LinearOperatorArray<T> {
 public:
  lopsclArray(Handle<const LinearOperatorArray<T>> A, const S& factor_) : M(A), factor(factor_) {}
  ~lopsclArray() override {}

  int size() const override { return M->size(); }
  using LinearOperatorArray<T>::operator();
  void operator()(ZAM::multi1d<T>& chi, const ZAM::multi1d<T>& psi,
                  PlusMinus isign) const override {
    const ZAM::OrderedSubset& sub = M->subset();
    (*M)(chi, psi, isign);
    for (int s = 0; s < M->size(); ++s) chi[s][sub] *= factor;
  }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }

 private:
  Handle<const LinearOperatorArray<T>> M;
  S factor;
};

template <class T>
class lg5RHermArray : public LinearOperatorArray<T> {
 public:
  explicit lg5RHermArray(Handle<const LinearOperatorArray<T>> A) : M(A) {}
  ~lg5RHermArray() override {}

  int size() const override { return M->size(); }
  using LinearOperatorArray<T>::operator();
  void operator()(ZAM::multi1d<T>& chi, const ZAM::multi1d<T>& psi, PlusMinus) const override {
    const int n5 = M->size();
    const ZAM::OrderedSubset& sub = M->subset();
    ZAM::multi1d<T> tmp(n5);
    (*M)(tmp, psi, PLUS);
    if (chi.size() != n5) chi.resize(n5);
    for (int s = 0; s < n5; ++s) chi[s][sub] = ZAM::GammaConst<ZAM::Ns, 15>() * tmp[n5 - 1 - s];
  }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }

 private:
  Handle<const LinearOperatorArray<T>> M;
};

template <class T, class P, class Q>
class DiffMdagMLinOpArray : public DiffLinearOperatorArray<T, P, Q> {
 public:
  typedef ZAM::multi1d<T> A;
  explicit DiffMdagMLinOpArray(Handle<const DiffLinearOperatorArray<T, P, Q>> A_) : M(A_) {}
  ~DiffMdagMLinOpArray() override {}

  int size() const override { return M->size(); }
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus) const override {
    applyMdagMArray(*M, chi, psi);
  }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }
  unsigned long nFlops() const override { return 2 * M->nFlops(); }
  const FermBC<T, P, Q>& getFermBC() const override { return M->getFermBC(); }

  void deriv(P& dU, const A& chi, const A& psi, PlusMinus) const override {
    mdagmForce(*M, dU, chi, psi, A(M->size()));
  }
  void deriv(P& dU, const A& chi, const A& psi, PlusMinus,
             const ZAM::Real& epsilon) const override {
    mdagmForce(*M, dU, chi, psi, A(M->size()), epsilon);
  }

 private:
  Handle<const DiffLinearOperatorArray<T, P, Q>> M;
};

}  // namespace Veltra

#endif
