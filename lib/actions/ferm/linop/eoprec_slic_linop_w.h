// The even-odd preconditioned clover operator of the SLIC action: the
// clover term on the fat (smeared) links of a SLIC fermion state, the
// hopping term on its thin (level-0) links, every force with respect to the
// thin links. Otherwise the operator of eoprec_clover_linop_w.h: the same
// blocks, fused Schur complement, log determinant and flop count.
//
// EvenOddPrecSLICLinOp(fs, param)
//  create(fs, param)  fs must hold a SLIC fermion state: the Handle cast
//   ends the job otherwise ("Dynamic cast failed in Handle::cast()", "You
//   are trying to cast to a class you cannot cast to"). Makes thinState, a
//   simple fermion state on the thin links with fs's BC (which applies the
//   BC's modify to its copy), the term on fs's links (the fat links), its
//   inverse copy, and D on thinState with param's anisotropy.
//  derivEvenOddLinOp, derivOddEvenLinOp  the hopping-term force on
//   checkerboard 0 and 1 (dU resized to Nd), through the BC's modify and
//   zero (the thin state's links are the modified thin links), times -1/2.
//  derivEvenEvenLinOp, derivOddOddLinOp, derivLogDetEvenEvenLinOp  the
//   clover-term force on checkerboard 0, 1 and the force of ln det A_ee on
//   the fat links, carried to the thin links by the state's fatForceToThin.
#ifndef VELTRA_EOPREC_SLIC_LINOP_W_H
#define VELTRA_EOPREC_SLIC_LINOP_W_H

#include "actions/ferm/fermstates/stout_fermstate.h"
#include "actions/ferm/linop/eoprec_clover_linop_w.h"

namespace Veltra {

class EvenOddPrecSLICLinOp : public EvenOddPrecCloverBaseLinOp {
 public:
  EvenOddPrecSLICLinOp(Handle<WilsonTypeFermState> fs_, const CloverFermActParams& p) : fs(fs_) {
    create(fs_, p);
  }
  ~EvenOddPrecSLICLinOp() override {}

  void create(Handle<WilsonTypeFermState> fs_, const CloverFermActParams& p);

  void derivEvenEvenLinOp(LinkFields& dU, const T& chi, const T& psi,
                          PlusMinus isign) const override;
  void derivOddOddLinOp(LinkFields& dU, const T& chi, const T& psi,
                        PlusMinus isign) const override;
  void derivEvenOddLinOp(LinkFields& dU, const T& chi, const T& psi,
                         PlusMinus isign) const override;
  void derivOddEvenLinOp(LinkFields& dU, const T& chi, const T& psi,
                         PlusMinus isign) const override;
  void derivLogDetEvenEvenLinOp(LinkFields& dU, PlusMinus isign) const override;

 private:
  // dU = the thin-link force of the fat-link force f.
  void toThin(const LinkFields& f, LinkFields& dU) const;
  // -1/2 the hopping force on checkerboard cb, through the BC.
  void hoppingForce(LinkFields& dU, const T& chi, const T& psi, PlusMinus isign, int cb) const;

  Handle<WilsonTypeFermState> fs;
  Handle<WilsonTypeFermState> thinState;
};

}  // namespace Veltra

#endif
