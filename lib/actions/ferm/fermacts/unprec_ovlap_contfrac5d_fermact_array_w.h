// The unpreconditioned five-dimensional continued-fraction overlap action
// "UNPRECONDITIONED_OVERLAP_CONTINUED_FRACTION_5D",
// UnprecOvlapContFrac5DFermActArray: overlap fermions through the
// continued fraction of a Zolotarev or tanh approximation of the sign
// function of degree RatPolyDeg, on the kernel of an auxiliary
// unpreconditioned Wilson-type action (the AuxFermAct group). Its states are
// OverlapConnectStates; low eigenpairs of H_w that a state carries are
// projected out of the continued fraction and treated by the signs of their
// eigenvalues. N5 = RatPolyDeg for an odd degree, RatPolyDeg + 1 for an
// even one (isLastZeroP: the last slice then carries no kernel term).
//
// UnprecOvlapContFrac5DFermActParams, a declared record (core/param_record.h):
//   (xml, path), read(xml, path, p): AuxFermAct (the group as text), Mass,
//   RatPolyDeg, ApproximationType (TANH_UNSCALED when not exactly one),
//   ApproxMin and ApproxMax (read with ZOLOTAREV only, else 0). A reading
//   failure ends the job (code 1) with "Caught Exception reading unprec
//   ContFrac Fermact params: " and its text; a missing or doubled AuxFermAct
//   is "No auxilliary action: AuxFermAct must stand exactly once but stands
//   N times". Refused when read, naming the element (code 1): RatPolyDeg
//   below 2 (the operators need N5 >= 3) or one whose N5 slices do not fit
//   in memory (fifthDimensionFits), a Mass of 1 or outside the magnitude
//   rule (domainWallQuarkMass, dwf_fermact_params_array_w.h: the operators
//   and the solver divide by 1 - Mass), an ApproximationType other
//   than ZOLOTAREV and TANH_UNSCALED (TANH has no coefficients here), and
//   with ZOLOTAREV an ApproxMin not above 0 or an ApproxMax not above it.
// write(xml, path, p): the AuxFermAct text verbatim, Mass, RatPolyDeg, then
//   the approximation group as read ("." writes no group of its own).
//
// UnprecOvlapContFrac5DFermActArray(fbc, p): prints "KEY: entering
//   constructor" and "AuxFermAct: AUXKEY" and makes the auxiliary action
//   through the FermionAction factory. Ends the job (code 1): a null fbc
//   ("KEY: error: fbc is null"); an auxiliary action that is not an
//   unpreconditioned Wilson-type one (the four lines "Unable to upcast
//   auxiliary fermion action to UnprecWilsonTypeFermAct ", "KEY does not
//   support even-odd preconditioned auxiliary FermActs", "You passed : ",
//   AUXKEY); a text error while making it ("Caught Exception" and the
//   text). A standard exception prints "Error reading data: " and passes on.
// States (each a new OverlapConnectState on the action's fbc; a refusal of
//   the state ends the job with "Caught Exception: " and its text):
//   createState(u), (u, approxMin), (u, approxMin, approxMax), (u, lambda,
//   ev, lambda_max), (u, info) and (u, xml, path); the last two check
//   loaded eigenpairs against H_w, the auxiliary hermitianLinOp on a simple
//   state of u.
// linOp(state) (also hermitianLinOp), linOpPV(state), lnonHermLinOp(state):
//   the hermitian, Pauli-Villars and non-hermitian operators
//   (unprec_ovlap_contfrac5d_linop_array_w.h) on the auxiliary linOp of the
//   state, printing "LinOp isLastZeroP = F" / "LinOpPV isLastZeroP = F" (the
//   non-hermitian one nothing). A state that is not an OverlapConnectState,
//   or whose eigenvector and eigenvalue counts differ, ends the job naming
//   the request. Each request runs init afresh, which prints its report.
// init(scale_fac, alpha, beta, NEig, EigValFunc, state): the coefficients
//   of contFracCoeffs (contfrac_coeffs_w.h) on the state's interval when it
//   carries eigenpairs, else on [ApproxMin, ApproxMax]; prints
//   "UnprecOvlapContfrac5d: ", "  Degree=D  N5=N scale=S  Nwils = K Mass=M"
//   and the approximation lines; EigValFunc[j] the sign (+1, -1, 0) of
//   eigenvalue j (EigValFunc sized by the caller).
// lnonHermMdagM(state): M^dag M of lnonHermLinOp.
// qprop(state, invParam): an OvUnprecCF5DQprop (unprec_ovlap_contfrac5d_qprop_w.h)
//   on linOp(state), Mass and the SysSolverCGParams at invParam's path.
// linOp4D, DeltaLs: end the job with "linOp4D not implemented";
// providesDeltaLs() is false.
// Collective: every node makes the same calls.
#ifndef VELTRA_UNPREC_OVLAP_CONTFRAC5D_FERMACT_ARRAY_W_H
#define VELTRA_UNPREC_OVLAP_CONTFRAC5D_FERMACT_ARRAY_W_H

#include <string>

#include "actions/ferm/fermacts/fermact_base_w.h"
#include "actions/ferm/fermacts/fermact_factory_array_w.h"
#include "actions/ferm/fermstates/overlap_state.h"
#include "actions/ferm/linop/unprec_ovlap_contfrac5d_linop_array_w.h"
#include "core/enum_io/enum_coeffs_io.h"
#include "core/param_record.h"

namespace Veltra {

struct UnprecOvlapContFrac5DFermActParams {
  UnprecOvlapContFrac5DFermActParams() {}
  UnprecOvlapContFrac5DFermActParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  std::string AuxFermAct;
  ZAM::Real Mass = ZAM::Real(0.0);
  int RatPolyDeg = 0;
  CoeffType approximation_type = COEFF_TYPE_TANH_UNSCALED;
  ZAM::Real ApproxMin = ZAM::Real(0.0);
  ZAM::Real ApproxMax = ZAM::Real(0.0);

  static const RecordLayout<UnprecOvlapContFrac5DFermActParams>& layout();
};
VELTRA_RECORD_IO(UnprecOvlapContFrac5DFermActParams)

class UnprecOvlapContFrac5DFermActArray : public UnprecWilsonTypeFermAct5D {
 public:
  typedef OverlapConnectState::Values Values;
  typedef OverlapConnectState::Vectors Vectors;

  UnprecOvlapContFrac5DFermActArray(Handle<WilsonTypeFermBC> fbc,
                                    const UnprecOvlapContFrac5DFermActParams& p);
  ~UnprecOvlapContFrac5DFermActArray() override {}

  OverlapConnectState* createState(const LinkFields& u) const override;
  OverlapConnectState* createState(const LinkFields& u, ZAM::XMLReader& xml,
                                   const std::string& path) const override;
  OverlapConnectState* createState(const LinkFields& u, const ZAM::Real& approxMin) const;
  OverlapConnectState* createState(const LinkFields& u, const ZAM::Real& approxMin,
                                   const ZAM::Real& approxMax) const;
  OverlapConnectState* createState(const LinkFields& u, const Values& lambda, const Vectors& ev,
                                   const ZAM::Real& lambda_max) const;
  OverlapConnectState* createState(const LinkFields& u, const OverlapStateInfo& info) const;
  const CreateWilsonTypeFermState& getCreateState() const override { return *cfs; }

  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override;
  ZAM::Real getQuarkMass() const override { return params.Mass; }
  int size() const override { return N5; }
  bool lastZero() const { return isLastZeroP; }
  const UnprecOvlapContFrac5DFermActParams& getParams() const { return params; }

  UnprecLinOpArray* linOp(StateHandle state) const override;
  DiffLinOpArray* linOpPV(StateHandle state) const override;
  LinearOperatorArray<T>* hermitianLinOp(StateHandle state) const override { return linOp(state); }
  LinearOperator<T>* linOp4D(StateHandle state, const ZAM::Real& m_q,
                             const GroupXML_t& invParam) const override;
  LinearOperator<T>* DeltaLs(StateHandle state, const GroupXML_t& invParam) const override;
  bool providesDeltaLs() const override { return false; }

  UnprecLinOpArray* lnonHermLinOp(StateHandle state) const;
  LinearOperatorArray<T>* lnonHermMdagM(StateHandle state) const;

  void init(ZAM::Real& scale_fac, ZAM::multi1d<ZAM::Real>& alpha, ZAM::multi1d<ZAM::Real>& beta,
            int& NEig, ZAM::multi1d<ZAM::Real>& EigValFunc, const OverlapConnectState& state) const;

 private:
  // The operator data for the state: the cast, the count check and init;
  // who is the request named in their refusals.
  UnprecOvlapContFrac5DData dataFor(StateHandle state, const char* who,
                                    const char* castRefusal) const;
  // H_w = gamma5 times the auxiliary operator on a simple state of u.
  Handle<const LinearOperator<T>> hermitianWilson(const LinkFields& u) const;

  Handle<WilsonTypeFermBC> fbc;
  Handle<CreateWilsonTypeFermState> cfs;
  Handle<const UnprecWilsonTypeFermAction> S_aux;
  UnprecOvlapContFrac5DFermActParams params;
  int N5 = 0;
  bool isLastZeroP = false;
};

VELTRA_FERMACT5D_ENV(UnprecOvlapContFrac5DFermActArrayEnv)

}  // namespace Veltra

#endif
