// The four-dimensional partial-fraction overlap action
// "OVERLAP_PARTIAL_FRACTION_4D", OvlapPartFrac4DFermAct: the overlap
// operator on an auxiliary unpreconditioned Wilson-type action (the
// AuxFermAct group, any key of the FermionAction factory whose product is
// an UnprecWilsonTypeFermAct), its sign function a Zolotarev or Higham
// partial fraction rescaled to [ApproxMin, ApproxMax], with the low
// eigenpairs of an EigenInfo of the named-object map projected exactly.
//
// OvlapPartFrac4DFermActParams, a declared record (core/param_record.h):
//   (xml, path), read(xml, path, p): the AuxFermAct element as text
//   (exactly one, else "No auxilliary action"), Mass, RatPolyDeg,
//   RatPolyDegPrecond (RatPolyDeg), InnerSolve/MaxCG, InnerSolve/RsdCG,
//   InnerSolve/ReorthFreq (10), InnerSolve/SolverType (SINGLE_PASS),
//   ApproximationType (ZOLOTAREV), ApproxMin, ApproxMax, IsChiral; an
//   element with a default is read only when exactly one stands there. A
//   missing or malformed element ends the job through ZAM::fatal with
//   "Caught Exception reading Zolo4D Fermact params: " and its text. Values
//   the operators size, index or divide by are refused the same way, with a
//   message naming the element: RatPolyDeg and RatPolyDegPrecond below 1,
//   ReorthFreq below 1, MaxCG below 0, Mass of 1 or -1, ApproxMin not above
//   0 or not below ApproxMax (below 1 for TANH_UNSCALED).
// write(xml, path, p): the record as it is read, in that order, the four
//   inner-solve values in the group InnerSolve (".": no outer group).
//
// OvlapPartFrac4DFermAct(fbc, p): prints "Constructing OvlapPartFrac4D
//   FermAct from params", "AuxFermAct: KEY", "AuxFermAct Mass: M"; a null
//   fbc or an auxiliary action of another kind ends the job through
//   ZAM::fatal with its message; a factory miss and a missing FermAct or Mass pass to the
//   caller as text ("Error reading data: " and the text of a standard
//   exception first).
// createState(u)  an EigenConnectState without eigenpairs.
// createState(u, xml, path)  with /StateInfo/eigen_info_id given once, the
//   state of that EigenInfo, after checking each stored pair ("EV Check[j]:
//   lambda=... resid=... rel. resid=..."); otherwise "No StateInfo Found: "
//   and the state without pairs.
// The operators (unprecLinOp, linOpPrecondition, lgamma5epsH,
//   lgamma5epsHPrecondition, the chiral lMdagM and lMdagMPrecondition)
//   compute the coefficient set of the main (RatPolyDeg) or preconditioning
//   (RatPolyDegPrecond) approximation afresh, print its report and build
//   the single- or double-pass operator on the state's eigenpairs; a state
//   that is not an EigenConnectState ends the job through ZAM::fatal
//   (unprecLinOp, linOpPrecondition, lgamma5epsH) or throws std::bad_cast
//   (the others); an unknown approximation or inner solver type ends the
//   job through ZAM::fatal too.
//   The chiral forms with chirality 0 give lMdagM(state).
// Collective: every node makes the same calls.
#ifndef VELTRA_OVLAP_PARTFRAC4D_FERMACT_W_H
#define VELTRA_OVLAP_PARTFRAC4D_FERMACT_W_H

#include <string>

#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/fermacts/overlap_fermact_base_w.h"
#include "actions/ferm/fermstates/eigen_state.h"
#include "core/enum_io/enum_coeffs_io.h"
#include "core/enum_io/enum_overlap_inner_solver_io.h"
#include "core/param_record.h"

namespace Veltra {

struct OvlapPartFrac4DFermActParams {
  OvlapPartFrac4DFermActParams() {}
  OvlapPartFrac4DFermActParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  ZAM::Real Mass = ZAM::Real(0.0);
  ZAM::Real AuxMass = ZAM::Real(0.0);
  int RatPolyDeg = 0;
  int RatPolyDegPrecond = 0;
  int ReorthFreq = 10;
  CoeffType approximation_type = COEFF_TYPE_ZOLOTAREV;
  ZAM::Real ApproxMin = ZAM::Real(0.0);
  ZAM::Real ApproxMax = ZAM::Real(0.0);
  ZAM::Real RsdCG = ZAM::Real(0.0);
  int MaxCG = 0;
  OverlapInnerSolverType inner_solver_type = OVERLAP_INNER_CG_SINGLE_PASS;
  bool IsChiral = false;
  std::string AuxFermAct;

  static const RecordLayout<OvlapPartFrac4DFermActParams>& layout();
};
VELTRA_RECORD_IO(OvlapPartFrac4DFermActParams)

class OvlapPartFrac4DFermAct : public OverlapFermActBase {
 public:
  OvlapPartFrac4DFermAct(Handle<WilsonTypeFermBC> fbc, const OvlapPartFrac4DFermActParams& p);
  ~OvlapPartFrac4DFermAct() override {}

  EigenConnectState* createState(const LinkFields& u) const override;
  EigenConnectState* createState(const LinkFields& u, ZAM::XMLReader& xml,
                                 const std::string& path) const override;
  const CreateWilsonTypeFermState& getCreateState() const override { return *state_creator; }

  OvlapPartFrac4DFermAct* clone() const override { return new OvlapPartFrac4DFermAct(*this); }
  ZAM::Real getQuarkMass() const override { return params.Mass; }
  bool isChiral() const override { return params.IsChiral; }
  const OvlapPartFrac4DFermActParams& getParams() const { return params; }

  using OverlapFermActBase::lMdagM;
  using OverlapFermActBase::lMdagMPrecondition;
  DiffOp* lMdagM(StateHandle state) const override;
  UnprecOp* unprecLinOp(StateHandle state, const ZAM::Real& mass) const override;
  DiffOp* lMdagM(StateHandle state, const Chirality& ichiral) const override;
  LinearOperator<T>* lgamma5epsH(StateHandle state) const override;
  LinearOperator<T>* lgamma5epsHPrecondition(StateHandle state) const override;
  UnprecOp* linOpPrecondition(StateHandle state) const override;
  LinearOperator<T>* lMdagMPrecondition(StateHandle state) const override;
  DiffOp* lMdagMPrecondition(StateHandle state, const Chirality& ichiral) const override;

  // The coefficient set of the main (init) or preconditioning (initPrec)
  // approximation; eig_sign must hold n_eig entries on entry.
  void init(int& n_poles, ZAM::Real& const_coeff, ZAM::multi1d<ZAM::Real>& resP,
            ZAM::multi1d<ZAM::Real>& rootQ, int& n_eig, ZAM::multi1d<ZAM::Real>& eig_sign,
            const EigenConnectState& state) const;
  void initPrec(int& n_poles, ZAM::Real& const_coeff, ZAM::multi1d<ZAM::Real>& resP,
                ZAM::multi1d<ZAM::Real>& rootQ, int& n_eig, ZAM::multi1d<ZAM::Real>& eig_sign,
                const EigenConnectState& state) const;

 private:
  void coefficients(bool prec, int& n_poles, ZAM::Real& const_coeff,
                    ZAM::multi1d<ZAM::Real>& resP, ZAM::multi1d<ZAM::Real>& rootQ, int& n_eig,
                    ZAM::multi1d<ZAM::Real>& eig_sign, const EigenConnectState& state) const;
  // A coefficient set with the eigenvectors and the solve the operators
  // take; `who` names the builder whose cast failure ends the job (null:
  // std::bad_cast passes).
  struct CoefficientSet {
    int n_poles = 0, n_eig = 0;
    ZAM::Real const_coeff;
    ZAM::multi1d<ZAM::Real> resP, rootQ, eig_sign;
    const ZAM::multi1d<T>* vec = nullptr;
    bool single = true;
  };
  CoefficientSet setFor(bool prec, StateHandle state, const char* who) const;
  // The single- or double-pass class on the set; extra are the arguments
  // between the state and numPoles (the mass).
  template <class Single, class Double, class... Extra>
  typename Single::Base_t* make(const CoefficientSet& c, StateHandle state,
                                const Extra&... extra) const;
  DiffOp* makeChiral(const CoefficientSet& c, StateHandle state, const Chirality& ichiral) const;

  Handle<WilsonTypeFermBC> fbc;
  Handle<CreateWilsonTypeFermState> state_creator;
  Handle<const UnprecWilsonTypeFermAction> aux_action;
  OvlapPartFrac4DFermActParams params;
};

VELTRA_FERMACT_ENV(OvlapPartFrac4DFermActEnv)

}  // namespace Veltra

#endif
