// The Chebyshev polynomial action "POLYNOMIAL_CHEBYSHEV", PolyChebFermAct:
// a Wilson-type action wrapping an auxiliary Wilson-type action D (made
// from the AuxFermAct group through the Wilson-type factory). linOp,
// lMdagM and hermitianLinOp are the auxiliary action's; qprop and the
// solver builders are the defaults on them. Its own operations:
//  polyLinOp(state)     a new lpoly on the auxiliary linOp(state) with
//                       degree, LowerBound, UpperBound: P(Q) with
//                       Q = D^dag D, so that P approximates (D^dag D)^-1.
//  polyPrecLinOp(state) a new PolyPrec of the auxiliary linOp(state) and
//                       polyLinOp(state): gamma5 D P gamma5 D.
//  invPolyPrec(state, invParam)  the polynomial-preconditioned solver that
//                       factory makes for invParam's key on
//                       polyPrecLinOp(state): it solves D psi = chi with P
//                       as preconditioner.
//
// PolyChebFermActParams  a declared record (core/param_record.h): poly (the
//   group PolyParams) and AuxFermAct.
//  (xml, path), read(xml, path, p)  PolyParams/degree, UpperBound,
//   LowerBound, order (all required; a reader failure passes to the
//   caller). A degree below 1 or bounds without 0 < LowerBound <
//   UpperBound print "PolyChebFermActParams: ..." naming the element and
//   its value and end the job through ZAM::fatal. Exactly one AuxFermAct
//   element, kept as text; otherwise "POLYNOMIAL_CHEBYSHEV: Caught Exception
//   reading params: No auxilliary action" and code 1.
//  write(xml, name, p)  the group name holding PolyParams (degree,
//   UpperBound, LowerBound, order) and the AuxFermAct group as read.
// The constructor prints "Constructing PolyChebFermAct from params" and
// "AuxFermAct: KEY"; a failure making the auxiliary action prints "Error
// reading data: " and its text on ZARIR::cerr and throws it on.
#ifndef VELTRA_POLY_CHEB_FERMACT_W_H
#define VELTRA_POLY_CHEB_FERMACT_W_H

#include <string>

#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/linop/poly_cheb_linop_w.h"
#include "core/param_record.h"

namespace Veltra {

// The polynomial Wilson-type actions.
template <class T, class P, class Q>
class PolyWilsonTypeFermAct : public WilsonTypeFermAct<T, P, Q> {
 public:
  typedef typename FermionAction<T, P, Q>::StateHandle StateHandle;
  ~PolyWilsonTypeFermAct() override {}
  virtual DiffLinearOperator<T, P, Q>* polyPrecLinOp(StateHandle state) const = 0;
  virtual PolyLinearOperator<T, P, Q>* polyLinOp(StateHandle state) const = 0;
  virtual PolyPrecSystemSolver<T>* invPolyPrec(StateHandle state,
                                               const GroupXML_t& invParam) const = 0;
};

struct PolyChebFermActParams {
  PolyChebFermActParams() {}
  PolyChebFermActParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  struct PolyParams_t {
    int degree = 0;
    ZAM::Real UpperBound = ZAM::Real(0.0);
    ZAM::Real LowerBound = ZAM::Real(0.0);
    int order = 0;
    static const RecordLayout<PolyParams_t>& layout();
  } poly;
  std::string AuxFermAct;

  static const RecordLayout<PolyChebFermActParams>& layout();
};
VELTRA_RECORD_IO(PolyChebFermActParams)

class PolyChebFermAct
    : public PolyWilsonTypeFermAct<ZAM::LatticeFermion, LinkFields, LinkFields> {
  typedef ZAM::LatticeFermion T;

 public:
  PolyChebFermAct(Handle<CreateWilsonTypeFermState> cfs, const PolyChebFermActParams& p);
  ~PolyChebFermAct() override {}

  const CreateWilsonTypeFermState& getCreateState() const override { return *cfs; }
  DiffLinearOperator<T, LinkFields, LinkFields>* linOp(StateHandle state) const override {
    return aux->linOp(state);
  }
  DiffLinearOperator<T, LinkFields, LinkFields>* lMdagM(StateHandle state) const override {
    return aux->lMdagM(state);
  }
  LinearOperator<T>* hermitianLinOp(StateHandle state) const override {
    return aux->hermitianLinOp(state);
  }
  DiffLinearOperator<T, LinkFields, LinkFields>* polyPrecLinOp(StateHandle state) const override;
  PolyLinearOperator<T, LinkFields, LinkFields>* polyLinOp(StateHandle state) const override;
  PolyPrecSystemSolver<T>* invPolyPrec(StateHandle state,
                                       const GroupXML_t& invParam) const override;

 private:
  Handle<CreateWilsonTypeFermState> cfs;
  int degree;
  ZAM::Real UpperBound;
  ZAM::Real LowerBound;
  int order;
  std::string AuxFermAct;
  Handle<WilsonTypeFermAction> aux;
};

VELTRA_FERMACT_ENV(PolyChebFermActEnv)

}  // namespace Veltra

#endif
