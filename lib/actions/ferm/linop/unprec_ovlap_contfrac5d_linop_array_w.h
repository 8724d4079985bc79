// The unpreconditioned continued-fraction overlap operators on N5 slices
// (N5 odd, at least 3), on all sites of every slice, with a four-dimensional
// Wilson-type kernel M (the auxiliary action's operator). Notation: g5 =
// gamma5, H = g5 M, f = (1 + m_q)/(1 - m_q), c_s = (-1)^s, k_s = c_s
// beta[s] scale_fac; v_j the NEig stored low eigenvectors of H, P x = sum_j
// v_j <v_j, x>, Q = 1 - P, e_j = EigValFunc[j] (the sign of eigenvalue j).
//
// UnprecOvlapContFrac5DLinOpArray (hermitian; isign is not read):
//   chi[s] = k_s H psi[s] + alpha[s] psi[s+1] + alpha[s-1] psi[s-1],
//            s < N5-1 (no psi[-1] term), the coupling of slice N5-2 to the
//            last one being alpha[N5-2] Q psi[N5-1];
//   chi[N5-1] = f g5 psi[N5-1] + alpha[N5-2] Q psi[N5-2]
//            + sum_j e_j v_j <v_j, psi[N5-1]> + beta[N5-1] scale_fac H Q psi[N5-1],
//            the last term absent when isLastZeroP;
//   then the BC's modifyF on the whole array. Hermitian with a gamma5-
//   hermitian kernel, with low modes when the v_j are orthonormal
//   eigenvectors of H.
//   deriv(dU, chi, psi, isign)  the force of chi^dag (sum_s k_s g5 M_s) psi
//   (its adjoint for MINUS), the last slice's kernel unprojected and
//   skipped when isLastZeroP; the BC's zero. With low modes it ends the job
//   with "contfrac5d deriv - projection not supported"; a sign other than
//   PLUS or MINUS with "unknown case".
// UnprecOvlapContFrac5DNonHermOpArray (the kernel without gamma5, its sign
//   alternating along the fifth dimension: sigma_s = isign for even s, the
//   opposite for odd s; no BC call):
//   PLUS   chi[s] = beta[s] scale_fac M(sigma_s) psi[s] - alpha[s] psi[s+1]
//                   + alpha[s-1] psi[s-1],
//          chi[N5-1] = f psi[N5-1] + alpha[N5-2] psi[N5-2] + ...;
//   MINUS  the couplings with the opposite signs.
//   The low modes enter as in the hermitian form, each projection of a
//   coupling carrying that coupling's sign: slice N5-2 couples to Q
//   psi[N5-1] and the last slice to Q psi[N5-2]. The last kernel term,
//   beta[N5-1] scale_fac M(isign) Q psi[N5-1], is present when beta[N5-1] is
//   not 0. With NEig = 0, and with low modes when beta[N5-1] = 0, MINUS is
//   the adjoint of PLUS. No force ("deriv: not implemented").
// UnprecOvlapContFrac5DPVLinOpArray (Pauli-Villars; isign is not read): the
//   first N5-1 rows of the hermitian form with no coupling to the last
//   slice, chi[N5-1] = psi[N5-1]; then the BC's modifyF. Its force is the
//   hermitian one over s < N5-1. Low modes end the job, in the application
//   and the force, with "project in contfrac5d PV not supported".
//
// Each is built from an UnprecOvlapContFrac5DData (copied; the kernel and
// the BC are shared). A data set with N5 even or below 3, alpha not of N5-1
// or beta not of N5 entries, or eigenvector and sign counts that differ
// from NEig ends the job (code 1) naming the operator. Applications resize
// chi to N5 slices, psi must have N5; they work in the operator's own
// scratch fields (no allocation per application) and take 2 NEig global
// inner products. size() N5, subset() all, getFermBC() the held BC,
// nFlops() 0. Collective: every node applies in the same order.
#ifndef VELTRA_UNPREC_OVLAP_CONTFRAC5D_LINOP_ARRAY_W_H
#define VELTRA_UNPREC_OVLAP_CONTFRAC5D_LINOP_ARRAY_W_H

#include "actions/ferm/fermbcs/fermbc.h"
#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/linearop_array.h"
#include "core/handle.h"

namespace Veltra {

// What the action computes for the operators, in the order they hold it.
struct UnprecOvlapContFrac5DData {
  typedef DiffLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> Kernel;
  Handle<const Kernel> M;
  Handle<WilsonTypeFermBC> fbc;
  ZAM::Real m_q = ZAM::Real(0.0);
  int N5 = 0;
  ZAM::Real scale_fac = ZAM::Real(1.0);
  ZAM::multi1d<ZAM::Real> alpha;  // N5-1 couplings
  ZAM::multi1d<ZAM::Real> beta;   // N5 kernel weights
  int NEig = 0;
  ZAM::multi1d<ZAM::LatticeFermion> EigVec;
  ZAM::multi1d<ZAM::Real> EigValFunc;
  bool isLastZeroP = false;
};

// The body the three forms share: the data, the scratch fields and the
// passes over the slices.
class UnprecOvlapContFrac5DBase
    : public UnprecLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> A;
  ~UnprecOvlapContFrac5DBase() override {}

  int size() const override { return d.N5; }
  const WilsonTypeFermBC& getFermBC() const override { return *d.fbc; }

 protected:
  UnprecOvlapContFrac5DBase(const char* owner, const UnprecOvlapContFrac5DData& data);

  // Rows 0 .. N5-2 of the hermitian form, their coupling to the last slice
  // included when coupleLast (the unprojected alpha[N5-2] psi[N5-1]).
  void hermitianBulk(A& chi, const A& psi, bool coupleLast) const;
  // The low-mode terms: chi[N5-2] += up (-P psi[N5-1]), chi[N5-1] += down
  // (-P psi[N5-2]) + sum_j e_j v_j <v_j, psi[N5-1]>, where up and down are
  // the couplings of slice N5-2 to the last slice and back; leaves -P
  // psi[N5-1] in r (zero without low modes).
  void lowModes(A& chi, const A& psi, double up, double down) const;
  // The force of chi^dag (sum_{s < n} k_s g5 M_s) psi, or its adjoint.
  void kernelForce(LinkFields& dU, const A& chi, const A& psi, PlusMinus isign, int n,
                   const char* projectionRefusal) const;
  double massFactor() const;

  UnprecOvlapContFrac5DData d;
  mutable T tmp, t2, r;
};

class UnprecOvlapContFrac5DLinOpArray : public UnprecOvlapContFrac5DBase {
 public:
  explicit UnprecOvlapContFrac5DLinOpArray(const UnprecOvlapContFrac5DData& data);
  ~UnprecOvlapContFrac5DLinOpArray() override {}
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
  using DiffLinearOperatorArray<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& dU, const A& chi, const A& psi, PlusMinus isign) const override;
};

class UnprecOvlapContFrac5DNonHermOpArray : public UnprecOvlapContFrac5DBase {
 public:
  explicit UnprecOvlapContFrac5DNonHermOpArray(const UnprecOvlapContFrac5DData& data);
  ~UnprecOvlapContFrac5DNonHermOpArray() override {}
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
};

class UnprecOvlapContFrac5DPVLinOpArray : public UnprecOvlapContFrac5DBase {
 public:
  explicit UnprecOvlapContFrac5DPVLinOpArray(const UnprecOvlapContFrac5DData& data);
  ~UnprecOvlapContFrac5DPVLinOpArray() override {}
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
  using DiffLinearOperatorArray<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& dU, const A& chi, const A& psi, PlusMinus isign) const override;
};

}  // namespace Veltra

#endif
