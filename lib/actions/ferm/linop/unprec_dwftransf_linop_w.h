// The transfer-matrix form of the domain-wall operator, a rational
// function of the unpreconditioned Wilson operator Dw (isotropic, with the
// operator's own Mass, on the same state):
//
//   M = (b5 + c5) Dw (2 + (b5 - c5) Dw)^-1.
//
// Dw is gamma5-hermitian and commutes with Den = 2 + c Dw, so M^dag =
// gamma5 M gamma5 and Dw Den^-1 = Den^-1 Dw.
//
// UnprecDWFTransfDenLinOp(Dw, c)  chi = 2 psi + c Dw(psi, isign) on all
//     sites (Den^dag for MINUS); nFlops 0.
// UnprecDWFTransfLinOp(state, Mass, b5, c5, innerParams)
//     prints "Creating UnprecDWFTransfLinOp with  b5=B c5=C Mass=M RsdCG=R";
//     Dw = UnprecWilsonLinOp(state, Mass), Den with c = b5 - c5, the
//     state's boundary condition.
//  PLUS   Den^-1 psi by InvCG2 on Den^dag Den from the start psi, then Dw;
//  MINUS  Den^-1 gamma5 psi from the start gamma5 psi, then gamma5 Dw;
//  both times (b5 + c5) and "UnprecDWFTransfLinOp: ncount= N" (the inner
//  iterations). Any other isign prints "Bad option I" and ends the job through
//  ZAM::fatal. An inner solve that does not converge carries on with its
//  last iterate (InvCG2's warning shows it), as this operator is applied
//  inside other solves. deriv: the default "deriv: not implemented".
// UnprecDWFTransfMdagMLinOp(state, Mass, b5, c5, innerParams)
//     M^dag M with one inner solve for every isign: (b5 + c5)^2 gamma5 Dw
//     (Den^dag Den)^-1 gamma5 Dw psi, printing "Creating
//     UnprecDWFTransfMdagMLinOp with ..." when made and
//     "UnprecDWFTransfMdagMLinOp: ncount= N" per application.
// chi must be another field than psi. Collective. nFlops 0.
#ifndef VELTRA_UNPREC_DWFTRANSF_LINOP_W_H
#define VELTRA_UNPREC_DWFTRANSF_LINOP_W_H

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/linop/linearop.h"
#include "core/handle.h"

namespace Veltra {

class UnprecDWFTransfDenLinOp : public LinearOperator<ZAM::LatticeFermion> {
 public:
  UnprecDWFTransfDenLinOp(Handle<const LinearOperator<ZAM::LatticeFermion>> Dw_,
                          const ZAM::Real& c_)
      : c(c_), Dw(Dw_) {}
  ~UnprecDWFTransfDenLinOp() override {}
  using LinearOperator<ZAM::LatticeFermion>::operator();
  void operator()(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
                  PlusMinus isign) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  ZAM::Real c;
  Handle<const LinearOperator<ZAM::LatticeFermion>> Dw;
};

// What the two transfer operators share: the parameters, Dw, Den and the
// boundary condition, set up when made (printing the creation line with
// the class's name).
class UnprecDWFTransfBase
    : public UnprecLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  const WilsonTypeFermBC& getFermBC() const override { return *fbc; }

 protected:
  UnprecDWFTransfBase(const char* className, Handle<WilsonTypeFermState> state,
                      const ZAM::Real& Mass_, const ZAM::Real& b5_, const ZAM::Real& c5_,
                      const SysSolverCGParams& inner);
  // x = Den^-1 ... through InvCG2(Den, rhs, x): the inner iteration count.
  int innerSolve(const ZAM::LatticeFermion& rhs, ZAM::LatticeFermion& x) const;

  ZAM::Real Mass;
  ZAM::Real b5;
  ZAM::Real c5;
  SysSolverCGParams innerParams;
  Handle<const LinearOperator<ZAM::LatticeFermion>> Dw;
  Handle<const LinearOperator<ZAM::LatticeFermion>> Den;
  Handle<WilsonTypeFermBC> fbc;
};

class UnprecDWFTransfLinOp : public UnprecDWFTransfBase {
 public:
  UnprecDWFTransfLinOp(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_,
                       const ZAM::Real& b5_, const ZAM::Real& c5_, const SysSolverCGParams& inner)
      : UnprecDWFTransfBase("UnprecDWFTransfLinOp", state, Mass_, b5_, c5_, inner) {}
  using LinearOperator<ZAM::LatticeFermion>::operator();
  void operator()(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
                  PlusMinus isign) const override;
};

class UnprecDWFTransfMdagMLinOp : public UnprecDWFTransfBase {
 public:
  UnprecDWFTransfMdagMLinOp(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_,
                            const ZAM::Real& b5_, const ZAM::Real& c5_,
                            const SysSolverCGParams& inner)
      : UnprecDWFTransfBase("UnprecDWFTransfMdagMLinOp", state, Mass_, b5_, c5_, inner) {}
  using LinearOperator<ZAM::LatticeFermion>::operator();
  void operator()(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
                  PlusMinus isign) const override;
};

}  // namespace Veltra

#endif
