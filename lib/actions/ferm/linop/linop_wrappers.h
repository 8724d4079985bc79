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
#ifndef VELTRA_LINOP_WRAPPERS_H
#define VELTRA_LINOP_WRAPPERS_H

#include "actions/ferm/linop/linearop.h"
#include "core/handle.h"

namespace Veltra {

// chi = M^dag M psi.
template <class T>
void applyMdagM(const LinearOperator<T>& M, T& chi, const T& psi) {
  T tmp;
  M(tmp, psi, PLUS);
  M(chi, tmp, MINUS);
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
    T tmp;
    (*M)(tmp, psi, PLUS);
    M->deriv(dU, chi, tmp, MINUS);
    (*M)(tmp, chi, PLUS);
    P dUtmp;
    M->deriv(dUtmp, tmp, psi, PLUS);
    dU += dUtmp;
  }
  void deriv(P& dU, const T& chi, const T& psi, PlusMinus,
             const ZAM::Real& epsilon) const override {
    T tmp;
    (*M)(tmp, psi, PLUS, epsilon);
    M->deriv(dU, chi, tmp, MINUS, epsilon);
    (*M)(tmp, chi, PLUS, epsilon);
    P dUtmp;
    M->deriv(dUtmp, tmp, psi, PLUS, epsilon);
    dU += dUtmp;
  }

 private:
  Handle<const DiffLinearOperator<T, P, Q>> M;
};

}  // namespace Veltra

#endif
