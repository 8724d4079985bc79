// The even-odd preconditioned continued-fraction overlap operators on N5
// slices: the operator of the action "OVERLAP_CONTINUED_FRACTION_5D"
// (EvenOddPrecOvlapContFrac5DLinOpBaseArray and its concrete form
// ZAMEvenOddPrecOvlapContFrac5DLinOpArray) and its Pauli-Villars partner
// (EvenOddPrecOvlapContFrac5DPVLinOpArray), both on one body
// (ContFrac5DLinOpBody). With g5 = gamma_5, D the array Wilson hopping term
// (VEKWilsonDslashArray, isotropic), sigma_s = (-1)^s and
// bt_s = beta_s sigma_s scale_fac, the operator is
//
//   (M psi)_s = alpha_(s-1) psi_(s-1) + a_s g5 psi_s - (bt_s/2) g5 D psi_s
//               + alpha_s psi_(s+1),
//   a_s = bt_s (4 - OverMass), a_(N5-1) = (1 + m_q)/(1 - m_q) + bt_(N5-1) (4 - OverMass),
//
// alpha_(-1) and alpha_(N5-1) absent, and no hopping term on slice N5-1
// when isLastZeroP (D then has N5-1 slices). The Pauli-Villars operator is
// that chain on slices 0 .. N5-2 alone (no alpha_(N5-2)) with the identity
// on slice N5-1 (no mass term, no hopping term; D of N5-1 slices, m_q and
// isLastZeroP unused). Both are hermitian: every block and the Schur
// complement ignore their PlusMinus sign (MINUS gives what PLUS gives).
//
// Blocks (EvenOddPrecConstDetLinearOperatorArray), each writing only its
// target checkerboard of every slice of chi (resized to N5 slices when its
// length differs; chi and psi distinct): evenEven / oddOdd the chain A
// (applyDiag on 0 / 1), evenEvenInv its exact inverse (applyDiagInv on 0:
// one forward and one backward sweep), evenOdd / oddEven the hopping block
// -(bt_s/2) g5 D psi_s (applyOffDiag on 0 / 1; slice N5-1 written as 0
// where it has no hopping term). The diagonal block forces are Nd zero
// fields; the hopping ones applyDerivOffDiag(dU, chi, psi, isign, cb), the
// force of chi^dag (hopping block into cb) psi summed over the hopped
// slices (no boundary-condition zeroing: deriv and derivUnprecLinOp of the
// base apply it); an isign other than PLUS or MINUS ends the job with
// "unknown case".
// operator()(chi, psi, isign)  the Schur complement A - (H D) A^-1 (H D) on
//     the odd sites, then the BC on rb[1], as two hopping applications
//     (one kernel call each for all hopped slices) and two fused passes
//     (A^-1 H on the even sites, A psi - H (hopped field) on the odd ones)
//     in the operator's own scratch fields: an application allocates
//     nothing. The even sites of chi are not written.
// Flop counts (Vh half the node's sites): diagonal blocks and the inverse
//     Vh (120 N5 - 96) (Pauli-Villars: Vh (120 N5 - 216)), hopping blocks
//     Vh 1344 times the hopped slices, nFlops() the four block counts plus
//     24 N5 Vh for the subtraction.
// Constructors (state, m_q, OverMass, N5, scale_fac, alpha, beta,
//     isLastZeroP): alpha of at least N5-1 and beta of at least N5 entries.
//     Refused (the job ends, code 1, the message naming the class): N5
//     below 1 (2 with isLastZeroP; Pauli-Villars: below 3, its chain
//     needs two slices), shorter
//     alpha or beta, and a chain without an exact inverse (a zero or
//     non-finite pivot, contfrac5d_slices_w.h). An even N5 (or N5 <= 0)
//     prints "Something is wrong. At the end of this loop Hsign should be
//     -ve" on ZARIR::cerr as a warning and builds the operator.
// size() N5; getFermBC() the hopping term's. Collective.
#ifndef VELTRA_EOPREC_OVLAP_CONTFRAC5D_LINOP_ARRAY_W_H
#define VELTRA_EOPREC_OVLAP_CONTFRAC5D_LINOP_ARRAY_W_H

#include <string>
#include <vector>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/contfrac5d_slices_w.h"
#include "actions/ferm/linop/eoprec_dwflike_linop_base_array_w.h"
#include "actions/ferm/linop/lwldslash_array_vek_w.h"
#include "core/handle.h"

namespace Veltra {

class ContFrac5DLinOpBody
    : public EvenOddPrecConstDetLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> A;
  ~ContFrac5DLinOpBody() override {}

  int size() const override { return N5; }
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
  const WilsonTypeFermBC& getFermBC() const override { return D.getFermBC(); }

  VELTRA_DWFLIKE_BLOCKS(A)
  VELTRA_DWFLIKE_BLOCK_FORCES(A)

  unsigned long nFlops() const override;
  unsigned long evenEvenNFlops() const override { return diagonalFlops; }
  unsigned long oddOddNFlops() const override { return diagonalFlops; }
  unsigned long evenEvenInvNFlops() const override { return diagonalFlops; }
  unsigned long evenOddNFlops() const override { return hoppingFlops; }
  unsigned long oddEvenNFlops() const override { return hoppingFlops; }

 protected:
  // pauliVillars: the regulator's chain; owner names the class in the
  // refusals.
  ContFrac5DLinOpBody(const std::string& owner, bool pauliVillars,
                      Handle<WilsonTypeFermState> state, const ZAM::Real& m_q,
                      const ZAM::Real& OverMass, int N5, const ZAM::Real& scale_fac,
                      const ZAM::multi1d<ZAM::Real>& alpha, const ZAM::multi1d<ZAM::Real>& beta,
                      bool isLastZeroP);

 private:
  // D on the hopped slices of psi into checkerboard cb of chi (N5 slices).
  void hop(A& chi, const A& psi, int cb) const;

  VEKWilsonDslashArray D;
  ContFrac5DSlices chain;
  int N5 = 0;
  int hoppedSlices = 0;  // D's slices: 0 .. hoppedSlices-1 carry a hopping term
  std::vector<double> hopCoeff;  // -bt_s / 2, the factor of g5 D psi_s
  unsigned long diagonalFlops = 0, hoppingFlops = 0;
  mutable A scratch1, scratch2, scratch3;
  mutable T forceField;
};

class EvenOddPrecOvlapContFrac5DLinOpBaseArray : public ContFrac5DLinOpBody {
 public:
  EvenOddPrecOvlapContFrac5DLinOpBaseArray(Handle<WilsonTypeFermState> state,
                                           const ZAM::Real& m_q, const ZAM::Real& OverMass,
                                           int N5, const ZAM::Real& scale_fac,
                                           const ZAM::multi1d<ZAM::Real>& alpha,
                                           const ZAM::multi1d<ZAM::Real>& beta, bool isLastZeroP)
      : ContFrac5DLinOpBody("EvenOddPrecOvlapContFrac5DLinOpArray", false, state, m_q, OverMass,
                            N5, scale_fac, alpha, beta, isLastZeroP) {}
  ~EvenOddPrecOvlapContFrac5DLinOpBaseArray() override {}
};

class ZAMEvenOddPrecOvlapContFrac5DLinOpArray : public EvenOddPrecOvlapContFrac5DLinOpBaseArray {
 public:
  using EvenOddPrecOvlapContFrac5DLinOpBaseArray::EvenOddPrecOvlapContFrac5DLinOpBaseArray;
  ~ZAMEvenOddPrecOvlapContFrac5DLinOpArray() override {}
};

class EvenOddPrecOvlapContFrac5DPVLinOpArray : public ContFrac5DLinOpBody {
 public:
  EvenOddPrecOvlapContFrac5DPVLinOpArray(Handle<WilsonTypeFermState> state, const ZAM::Real& m_q,
                                         const ZAM::Real& OverMass, int N5,
                                         const ZAM::Real& scale_fac,
                                         const ZAM::multi1d<ZAM::Real>& alpha,
                                         const ZAM::multi1d<ZAM::Real>& beta, bool isLastZeroP)
      : ContFrac5DLinOpBody("EvenOddPrecOvlapContFrac5DPVLinOpArray", true, state, m_q,
                            OverMass, N5, scale_fac, alpha, beta, isLastZeroP) {}
  ~EvenOddPrecOvlapContFrac5DPVLinOpArray() override {}
};

}  // namespace Veltra

#endif
