// What every concrete Wilson-type action holds: the state creator it was
// made with (a Handle, released with the action) and a copy of its
// parameter record. getCreateState() returns the creator, so getFermBC()
// is the boundary condition the creator applies.
//
// FermActWithParams<Base, Params>(cfs, params)  Base one of the action
//     kinds of fermact.h; the kinds supply linOp and hermitianLinOp.
// gamma5Hermitian(M)  a new lgherm owning M: gamma5 M, M with PLUS.
// Gamma5HermitianFermAct<Base, Params>  a FermActWithParams whose
//     hermitianLinOp(state) is gamma5Hermitian(linOp(state)), a fresh
//     operator each call; the action supplies linOp.
#ifndef VELTRA_FERMACT_BASE_W_H
#define VELTRA_FERMACT_BASE_W_H

#include "actions/ferm/fermacts/fermact.h"

namespace Veltra {

template <class Base, class Params>
class FermActWithParams : public Base {
 public:
  FermActWithParams(Handle<CreateWilsonTypeFermState> cfs_, const Params& p)
      : cfs(cfs_), param(p) {}
  ~FermActWithParams() override {}

  const CreateWilsonTypeFermState& getCreateState() const override { return *cfs; }
  const Params& getParams() const { return param; }

 protected:
  Handle<CreateWilsonTypeFermState> cfs;
  Params param;
};

inline LinearOperator<ZAM::LatticeFermion>* gamma5Hermitian(
    LinearOperator<ZAM::LatticeFermion>* M) {
  return new lgherm<ZAM::LatticeFermion>(Handle<const LinearOperator<ZAM::LatticeFermion>>(M));
}

template <class Base, class Params>
class Gamma5HermitianFermAct : public FermActWithParams<Base, Params> {
 public:
  using FermActWithParams<Base, Params>::FermActWithParams;
  LinearOperator<ZAM::LatticeFermion>* hermitianLinOp(
      typename Base::StateHandle state) const override {
    return gamma5Hermitian(this->linOp(state));
  }
};

typedef UnprecWilsonTypeFermAct<ZAM::LatticeFermion, LinkFields, LinkFields>
    UnprecWilsonTypeFermAction;
typedef EvenOddPrecConstDetWilsonTypeFermAct<ZAM::LatticeFermion, LinkFields, LinkFields>
    EvenOddPrecConstDetWilsonTypeFermAction;
typedef EvenOddPrecLogDetWilsonTypeFermAct<ZAM::LatticeFermion, LinkFields, LinkFields>
    EvenOddPrecLogDetWilsonTypeFermAction;

}  // namespace Veltra

#endif
