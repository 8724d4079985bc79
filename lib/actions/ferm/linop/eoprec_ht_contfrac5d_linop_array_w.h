// The even-odd preconditioned HT continued-fraction operator on N5 slices:
// a continued fraction of the sign function of the HT kernel
// (b5 + c5) gamma_5 D_W / (2 + (b5 - c5) D_W), tridiagonal in the fifth
// dimension. With D_W = w0 - D/2 (w0 = 4 - OverMass, D the Wilson hopping
// term), D(+) = D and D(-) = D^dag, bt[s] = beta[s] (-1)^s scale_fac (b5 +
// c5), mf = (1 + m_q)/(1 - m_q) and den^dag = 2 + (b5 - c5) D_W^dag, the
// operator (PLUS) is
//
//   (M psi)[s] = bt[s] gamma_5 D_W psi[s]
//                + alpha[s-1] den^dag psi[s-1] + alpha[s] den^dag psi[s+1]
//                (+ mf den^dag gamma_5 psi[N5-1] on the last slice),
//
// MINUS its adjoint (den in place of den^dag, D_W^dag gamma_5 = gamma_5 D_W).
// In checkerboard blocks: the terms without D form the diagonal block A =
// A_ee = A_oo, a[s] gamma_5 on the slices and at[s] = alpha[s] (2 + (b5 -
// c5) w0) between them, symmetric and the same for both signs; the terms
// with D form the hopping blocks D(-) H (PLUS) and H D(+) (MINUS), H the
// tridiagonal block h[s] gamma_5 on the slices (h[s] = -bt[s]/2, on the last
// slice -(mf (b5 - c5) + bt[N5-1])/2) and -alpha[s] (b5 - c5)/2 between
// them, which is its own transpose. Each block writes checkerboard cb of
// every slice of chi (resized to N5 slices when its length differs); chi
// and psi distinct.
//
// EvenOddPrecHtContFrac5DLinOpArray(state, m_q, OverMass, N5, scale_fac,
//     alpha, beta, b5, c5, isLastZeroP)  alpha of N5-1 and beta of N5
//     entries. An even N5 prints "Something is wrong. At the end of this
//     loop Hsign should be -ve" on ZARIR::cerr (the sign of the last slice
//     is then -1) and goes on. Refused (code 1): N5 below 2
//     ("EvenOddPrecHtContFrac5DLinOpArray: N5 = N must be at least 2": the
//     couplings join distinct slices), alpha or beta of another length, and
//     a diagonal block without an exact inverse ("... zero pivot in the
//     exact inverse: slice S has pivot V").
// applyDiag(chi, psi, isign, cb)  A psi on rb[cb] (isign unused).
// applyDiagInv(chi, psi, isign, cb)  A^-1 psi on rb[cb]: one forward and
//     one backward sweep of its factorisation with the pivots times
//     gamma_5 (no solver).
// applyOffDiag(chi, psi, isign, cb)  D(-) H psi (PLUS) or H D(+) psi
//     (MINUS) onto rb[cb] from rb[1-cb]; another isign prints "Should never
//     reach here. Isign is only 2 valued" and ends the job.
// operator()(chi, psi, isign)  the Schur complement A - D_oe A^-1 D_eo on
//     the odd sites (its adjoint for MINUS), then the boundary condition on
//     rb[1]: two hopping applications, each on all slices in one call, and
//     the slice passes between them, in the operator's own scratch arrays,
//     so an application allocates nothing. The even sites of chi are not
//     written.
// Forces: the diagonal block forces are Nd zero fields; the hopping-block
//     forces (and so deriv and derivUnprecLinOp) print "NOt yet
//     implemented " and end the job.
// size() N5; getFermBC() the hopping term's; the block flop counts, with
//     h = sitesOnNode/2: diagonal h (120 N5 - 96), hopping h (1440 N5 -
//     96), inverse h (120 N5 - 168), nFlops their Schur sum + 24 N5 h.
// Collective (the hopping term).
#ifndef VELTRA_EOPREC_HT_CONTFRAC5D_LINOP_ARRAY_W_H
#define VELTRA_EOPREC_HT_CONTFRAC5D_LINOP_ARRAY_W_H

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/eoprec_dwflike_linop_base_array_w.h"
#include "actions/ferm/linop/lwldslash_array_vek_w.h"
#include "actions/ferm/linop/lwldslash_base_w.h"
#include "core/handle.h"

namespace Veltra {

class EvenOddPrecHtContFrac5DLinOpArray
    : public EvenOddPrecConstDetLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> A;
  typedef LinkFields P;

  EvenOddPrecHtContFrac5DLinOpArray(Handle<WilsonTypeFermState> state, const ZAM::Real& m_q,
                                    const ZAM::Real& OverMass, int N5,
                                    const ZAM::Real& scale_fac,
                                    const ZAM::multi1d<ZAM::Real>& alpha,
                                    const ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& b5,
                                    const ZAM::Real& c5, bool isLastZeroP);
  ~EvenOddPrecHtContFrac5DLinOpArray() override {}

  int size() const override { return N5; }
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
  const WilsonTypeFermBC& getFermBC() const override { return D.getFermBC(); }

  VELTRA_DWFLIKE_BLOCKS(A)
  VELTRA_DWFLIKE_BLOCK_FORCES(A)

  unsigned long nFlops() const override;
  unsigned long evenEvenNFlops() const override;
  unsigned long oddOddNFlops() const override { return evenEvenNFlops(); }
  unsigned long evenOddNFlops() const override;
  unsigned long oddEvenNFlops() const override { return evenOddNFlops(); }
  unsigned long evenEvenInvNFlops() const override;

 private:
  // chi = (d gamma_5 + tridiagonal l) psi on rb[cb]: chi[s] = d[s] gamma_5
  // psi[s] + l[s-1] psi[s-1] + l[s] psi[s+1].
  void chain(A& chi, const A& psi, const ZAM::multi1d<ZAM::Real>& d,
             const ZAM::multi1d<ZAM::Real>& l, int cb) const;

  VEKWilsonDslashArray D;
  int N5;
  // The diagonal block: a gamma_5 on the slices, at between them, and its
  // factorisation: pivots with inverses invPivot, ratios u = at / pivot.
  ZAM::multi1d<ZAM::Real> a, at, invPivot, u;
  // The slice factor of the hopping blocks: h gamma_5 and hl between.
  ZAM::multi1d<ZAM::Real> h, hl;
  mutable A scratch1, scratch2;
};

}  // namespace Veltra

#endif
