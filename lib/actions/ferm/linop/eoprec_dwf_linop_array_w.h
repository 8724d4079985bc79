// The even-odd preconditioned Shamir domain-wall operator on N5 slices.
// With c = InvTwoKappa = 1 + a5 (1 + 3 ff - WilsonMass) (a5 = 1; ff = nu /
// xi_0 when anisotropic, else 1), P+ = chiralProjectPlus, P- =
// chiralProjectMinus and m = m_q, the operator on the checkerboards of
// every slice is M = [[A, -D_eo/2], [-D_oe/2, A]], D the array Wilson
// hopping term (VEKWilsonDslashArray), and the diagonal block A acts in the
// fifth dimension alone:
//
//   (A psi)[s] = c psi[s] - P+ psi[s-1] - P- psi[s+1],
//   psi[-1] = -m psi[N5-1], psi[N5] = -m psi[0];
//
// A^dag (MINUS) exchanges P+ and P-. The Schur complement on the odd sites
// is the operator a solver sees (EvenOddPrecLinearOperatorArray).
//
// EvenOddPrecDWLinOpArray(state, WilsonMass, m_q, N5, aniso)  creates D
//     from the state with N5 and aniso. Refused, each ending the job with
//     its message: N5 below 2 ("EvenOddPrecDWLinOpArray: N5 = N must be at
//     least 2": the boundary slices name slices 1 and N5-2), a c of zero
//     or not a number ("... InvTwoKappa = 1 + a5 (1 + 3 ff - WilsonMass)
//     must not be zero but is X (WilsonMass = W)") and a 1 + m / c^N5 of
//     zero or not a number (A has no inverse: "... 1 + m_q / InvTwoKappa^N5
//     must not be zero but is X (m_q = M, N5 = N)").
// Blocks on checkerboard cb of every slice, each writing only rb[cb] of
// chi (chi resized to N5 slices when its length differs) and reading only
// what its block reads (rb[cb] of psi for the diagonal, rb[1 - cb] for the
// hopping term); an isign other than PLUS or MINUS writes nothing in the
// diagonal blocks:
//  applyDiag(chi, psi, isign, cb)     A psi (PLUS) or A^dag psi (MINUS).
//  applyDiagInv(chi, psi, isign, cb)  the exact inverse of A (A^dag), by
//      the forward and backward sweeps over the slices that solve the two
//      chiral halves (no solver); chi and psi distinct.
//  applyOffDiag(chi, psi, isign, cb)  -1/2 D psi (D^dag for MINUS).
//  applyDerivOffDiag(dU, chi, psi, isign, cb)  -1/2 times the hopping
//      term's array force of sink checkerboard cb.
// The block interface: evenEven / oddOdd = applyDiag on 0 / 1,
// evenEvenInv = applyDiagInv on 0, evenOdd / oddEven = applyOffDiag on 0 /
// 1; the diagonal block forces are Nd zero fields, the hopping ones
// applyDerivOffDiag; getFermBC() the hopping term's.
// Flop counts with H = sitesOnNode / 2: evenEven = oddOdd = H (48 N5 + 24),
// evenOdd = oddEven = 1344 N5 H, evenEvenInv = H (120 N5 - 96), nFlops()
// their sum for the Schur complement plus 24 N5 H.
// operator()  the Schur complement of the base, fused: the two hopping
//     applications (one kernel call each for all slices), one pass for the
//     diagonal inverse with the -1/2 of the hopping block folded into its
//     coefficients, one pass for A psi_o minus the second hopping block,
//     then the BC on rb[1]; the same bits as the base's composition of the
//     blocks. It works in the operator's own scratch fields (an operator is
//     applied by one caller at a time), so an application allocates
//     nothing.
// It is a FusedCGSteps (fused_cg_steps.h): applyNorm2 and applyAxpyNorm2
//     run operator()'s passes and then its last one block by block of
//     dwf_sites, each block's slices reduced, or added to the solver's
//     residual and reduced, while they are in the cache, with the partial
//     sums of norm2 carried from block to block (ZAM::Lsum2Carry, one a
//     slice, totalled in slice order as ZAM::norm2 of an array): the bits of
//     operator() followed by the solver's step. applyAxpyNorm2 leaves M psi
//     in work. fusesCGSteps() holds when the BC leaves fermion fields alone
//     (one that masks sites after the last pass is left to operator()); an
//     isign other than PLUS or MINUS takes operator() and the step.
// The diagonal blocks are the one-pass forms of dwf_sites.h.
// Dminus ends the job with "Dminus not implemented".
#ifndef VELTRA_EOPREC_DWF_LINOP_ARRAY_W_H
#define VELTRA_EOPREC_DWF_LINOP_ARRAY_W_H

#include <vector>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/eoprec_dwflike_linop_base_array_w.h"
#include "actions/ferm/linop/fused_cg_steps.h"
#include "actions/ferm/linop/lwldslash_array_vek_w.h"
#include "core/handle.h"
#include "dwf_sites.h"

namespace Veltra {

class EvenOddPrecDWLinOpArray
    : public EvenOddPrecDWLikeLinOpBaseArray<ZAM::LatticeFermion, LinkFields, LinkFields>,
      public FusedCGSteps<ZAM::multi1d<ZAM::LatticeFermion>> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> A;

  EvenOddPrecDWLinOpArray(Handle<WilsonTypeFermState> state, const ZAM::Real& WilsonMass,
                          const ZAM::Real& m_q, int N5, const AnisoParam_t& aniso);
  ~EvenOddPrecDWLinOpArray() override {}

  int size() const override { return N5; }
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
  const WilsonTypeFermBC& getFermBC() const override { return D.getFermBC(); }

  VELTRA_DWFLIKE_BLOCKS(A)
  VELTRA_DWFLIKE_BLOCK_FORCES(A)

  unsigned long evenEvenNFlops() const override { return diagFlops(); }
  unsigned long oddOddNFlops() const override { return diagFlops(); }
  unsigned long evenOddNFlops() const override { return hoppingFlops(); }
  unsigned long oddEvenNFlops() const override { return hoppingFlops(); }
  unsigned long evenEvenInvNFlops() const override;
  unsigned long nFlops() const override;

  void Dminus(T& chi, const T& psi, PlusMinus isign, int s5) const override;

  bool fusesCGSteps() const override;
  double applyNorm2(A& chi, const A& psi, PlusMinus isign) const override;
  double applyAxpyNorm2(A& r, const ZAM::Real& a, A& work, const A& psi,
                        PlusMinus isign) const override;

 private:
  // operator() up to its last pass: scratch1 = D_oe A_ee^-1 (-1/2 D_eo psi).
  void hoppingPasses(const A& psi, PlusMinus isign) const;
  // operator()'s last pass on the odd sites, step(i0, i1) after each block
  // of dwf_sites with the block's output in chi.
  template <class Step>
  void lastPassInBlocks(A& chi, const A& psi, PlusMinus isign, Step step) const;
  // The node's sum of the slices' carried sums, in slice order, made global.
  double totalOfSums() const;

  unsigned long halfSites() const;
  unsigned long diagFlops() const;
  unsigned long hoppingFlops() const;
  // The diagonal passes on checkerboard cb (false for an isign other than
  // PLUS or MINUS: nothing written); add and a as dwf_sites::diagonal.
  bool diagonalPass(A& chi, const A& psi, PlusMinus isign, int cb, const A* add) const;
  bool inversePass(A& chi, const A& psi, PlusMinus isign, int cb,
                   const dwf_sites::InverseCoefficients& k) const;

  ZAM::Real WilsonMass;
  ZAM::Real m_q;
  ZAM::Real a5;
  int N5;
  ZAM::Real InvTwoKappa;
  ZAM::Real TwoKappa;
  ZAM::Real Kappa;
  ZAM::Real invDfactor;
  VEKWilsonDslashArray D;
  dwf_sites::Coupling diagonalBlock;             // A
  dwf_sites::InverseCoefficients inverse;        // of A, for psi as given
  dwf_sites::InverseCoefficients inverseOfHalf;  // for psi = -1/2 D_eo psi_o
  // Work space: the slices' checkerboard pointers of a pass and the two
  // fields of the fused Schur complement.
  mutable std::vector<double*> out;
  mutable std::vector<const double*> in, added;
  mutable std::vector<double*> residual;
  mutable A scratch1, scratch2;
  mutable std::vector<ZAM::Lsum2Carry> sums;  // a slice each, for the fused steps
};

}  // namespace Veltra

#endif
