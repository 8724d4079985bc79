// The common body of the unpreconditioned NEF-type operators on N5 slices
// (UnprecNEFDWLinOpArray, UnprecOvDWLinOpArray): the operator M = A + D B
// of nef_slices_w.h on all sites of every slice, D the four-dimensional
// Wilson hopping term (VEKWilsonDslash, isotropic) applied slice by slice
// on both checkerboards.
//
// create(owner, state, WilsonMass, b5, c5, m_q, N5)  (for the kinds'
//     constructors) the coefficient tables of NEFSlices::create (its
//     refusals, named by owner; nothing is inverted, so every coefficient
//     is taken), D from the state, and the state's BC.
// operator()(chi, psi, isign)  PLUS: chi = A psi + D (B psi); MINUS: chi =
//     A^T psi + B^T (D^dag psi); then the BC's modifyF on the whole array;
//     chi resized to N5 slices. One hopping application per slice and two
//     passes over the slices' sites, in the operator's own scratch fields.
// hoppingForce(dU, chi, psi, isign)  the force of chi^dag M psi (chi^dag
//     M^dag psi for MINUS): only D holds links, so it is D's force between
//     chi and B psi (PLUS) or between B chi and psi (MINUS), summed over
//     the slices, then the BC's zero. The kinds with forces return it from
//     deriv.
// Dminus(chi, psi, isign, s5)  (1 - c5[s5] D_W) psi (D_W^dag for MINUS) on
//     all sites.
// size() N5, subset() all, getFermBC() the state's, nFlops() 0.
#ifndef VELTRA_UNPREC_NEFLIKE_LINOP_BASE_ARRAY_W_H
#define VELTRA_UNPREC_NEFLIKE_LINOP_BASE_ARRAY_W_H

#include <string>
#include <vector>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "actions/ferm/linop/nef_slices_w.h"
#include "actions/ferm/linop/unprec_dwflike_linop_base_array_w.h"
#include "core/handle.h"

namespace Veltra {

class UnprecNEFLikeLinOpBaseArray
    : public UnprecDWLikeLinOpBaseArray<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> A;
  ~UnprecNEFLikeLinOpBaseArray() override {}

  int size() const override { return slices.size(); }
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
  const WilsonTypeFermBC& getFermBC() const override { return *fbc; }
  void Dminus(T& chi, const T& psi, PlusMinus isign, int s5) const override;

 protected:
  UnprecNEFLikeLinOpBaseArray() {}
  void create(const std::string& owner, Handle<WilsonTypeFermState> state, double WilsonMass,
              const std::vector<double>& b5, const std::vector<double>& c5, double m_q, int N5);
  void hoppingForce(LinkFields& dU, const A& chi, const A& psi, PlusMinus isign) const;

 private:
  NEFSlices slices;
  VEKWilsonDslash D;
  Handle<WilsonTypeFermBC> fbc;
  mutable A scratch1, scratch2;
};

}  // namespace Veltra

#endif
