// The Chebyshev polynomial operators of the polynomial action.
//
// PolyLinearOperator<T,P,Q>  a DiffLinearOperator that also applies one
//   half of its polynomial's product form: applyA(chi, psi, isign).
//
// lpoly<T,P,Q>(M, degree, a, b)  the Chebyshev polynomial P of degree n
//   approximating the inverse of Q = M^dag M (M applied with PLUS, then
//   MINUS) on [a, b], with 1 - x P(x) = T_(n+1)(sigma - 2x/(b - a)) /
//   T_(n+1)(sigma), sigma = (b + a)/(b - a).
//  Construction: a degree that is not a power of two prints "tlpoly:
//   Polynomium degree must be power of two.", raises n one at a time
//   printing "tlpoly: Using degree: N" until n is a power of two, then
//   prints that line once more (degree 5: 6, 7, 8, 8). The n roots r_k =
//   b (0.5 (1 + e)(1 - cos t_k) - i sqrt(e) sin t_k), e = a/b,
//   t_k = 2 pi (k + 1)/(n + 1), and the weights w_k = 1/((a + b)/2 - r_k)
//   are stored in bit-reversed order of k (n = 8: 0 4 2 6 1 5 3 7), so that
//   the second half holds the conjugates of the first; c = 2/(a + b).
//   A degree below 1, or bounds without 0 < a < b, are refused by the
//   action's reader before an lpoly is made (they would divide by zero or
//   take the root of a negative number).
//  operator()(chi, psi, isign)  chi = P(Q) psi by the Chebyshev
//   semi-iterative method from a zero start (n + 2 applications of Q),
//   printing "applyChebInv: 1/sigma(n+1): V" (V = 1/T_(n+1)(sigma)); isign
//   is ignored.
//  applyA(chi, psi, isign)  the first n/2 factors w_j (Q - r_j) of sqrt(c)
//   psi for PLUS, the last n/2 for MINUS (for n = 1, PLUS returns psi).
//  deriv(ds_u, chi, psi, isign)  the force of chi^dag P(Q) psi through the
//   product form and M's forces.
//  subset(), getFermBC()  M's; every field operation runs on M's subset.
//
// PolyPrec<T,P,Q>(D, P)  A = gamma5 D P gamma5 D = H P H, H = gamma5 D
//   (hermitian for a gamma5-hermitian D): hermitian and positive definite
//   when P is, and close to 1 when P(Q) is close to (D^dag D)^-1.
//  operator()  chi = H P H psi; isign is ignored.
//  preconditionedSource(chi2, chi)  chi2 = H P gamma5 chi, the source of
//   the preconditioned system H P H psi = H P gamma5 chi that D psi = chi
//   implies (and that has D^-1 chi as its one solution).
//  deriv  the force of chi^dag H P H psi from D's and P's forces.
//  subset(), getFermBC()  D's.
// Collective; objects are immutable after construction.
#ifndef VELTRA_POLY_CHEB_LINOP_W_H
#define VELTRA_POLY_CHEB_LINOP_W_H

#include <complex>

#include "actions/ferm/invert/syssolver_cg.h"
#include "actions/ferm/linop/linearop.h"
#include "core/handle.h"

namespace Veltra {

template <class T, class P, class Q>
class PolyLinearOperator : public DiffLinearOperator<T, P, Q> {
 public:
  ~PolyLinearOperator() override {}
  virtual void applyA(T& chi, const T& psi, PlusMinus isign) const = 0;
};

class lpoly : public PolyLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> {
  typedef ZAM::LatticeFermion T;

 public:
  typedef Handle<const DiffLinearOperator<T, LinkFields, LinkFields>> OpHandle;
  lpoly(OpHandle M_, int degree, const ZAM::Real& a_, const ZAM::Real& b_);
  ~lpoly() override {}

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override;
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }
  const WilsonTypeFermBC& getFermBC() const override { return M->getFermBC(); }
  using DiffLinearOperator<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& ds_u, const T& chi, const T& psi, PlusMinus isign) const override;
  void applyA(T& chi, const T& psi, PlusMinus isign) const override;

  int degree() const { return n; }
  const ZAM::multi1d<std::complex<double>>& getRoots() const { return roots; }
  const ZAM::multi1d<std::complex<double>>& getWeights() const { return weights; }
  double getC() const { return c; }

 private:
  void GetRoots(ZAM::multi1d<std::complex<double>>& r, ZAM::multi1d<std::complex<double>>& w);
  void Qsq(T& out, const T& in) const;
  void applyChebInv(T& x, const T& psi) const;

  OpHandle M;
  double a, b;
  int n;
  ZAM::multi1d<std::complex<double>> roots;
  ZAM::multi1d<std::complex<double>> weights;
  double c;
};

class PolyPrec : public DiffLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields>,
                 public PolyPrecSource {
  typedef ZAM::LatticeFermion T;

 public:
  PolyPrec(Handle<const DiffLinearOperator<T, LinkFields, LinkFields>> D_,
           Handle<const PolyLinearOperator<T, LinkFields, LinkFields>> P_)
      : D(D_), Pl(P_) {}
  ~PolyPrec() override {}

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override;
  const ZAM::OrderedSubset& subset() const override { return D->subset(); }
  const WilsonTypeFermBC& getFermBC() const override { return D->getFermBC(); }
  using DiffLinearOperator<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& ds_u, const T& chi, const T& psi, PlusMinus isign) const override;
  void preconditionedSource(T& chi2, const T& chi) const override;

 private:
  Handle<const DiffLinearOperator<T, LinkFields, LinkFields>> D;
  Handle<const PolyLinearOperator<T, LinkFields, LinkFields>> Pl;
};

}  // namespace Veltra

#endif
