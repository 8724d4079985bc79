// OverlapFermActBase: the abstract base of the four-dimensional overlap
// actions, D(m) = (1 + m)/2 + (1 - m)/2 gamma5 eps(H) on an auxiliary
// Wilson-type action. The concrete action supplies the operators; the base
// supplies what the generic machinery asks for and the propagator solves.
//
//  linOp(state)            unprecLinOp(state, getQuarkMass()).
//  hermitianLinOp(state)   a new lgherm (gamma5 D) owning linOp(state).
//  DeltaLs(state)          a new lDeltaLs on unprecLinOp(state, 0).
//  qprop(state, invParam)  a new Ovlap4DQprop holding a clone of the action,
//      the state and the SysSolverCGParams read from invParam at its path
//      (its read errors pass to the caller; the group's key is not used).
//  multiQprop(psi, masses, state, chi, invParam, n_soln, ncg_had)
//      one multi-shift solve on 4 D^dag D (of the massless action, in one
//      chirality sector when chi is chiral and the action isChiral) giving
//      for each mass m_i the subtracted solution (D(m_i)^-1 - 1) chi /
//      (1 - m_i): n_soln 1 from D^dag, 2 from D, 3 both (the D^dag ones
//      first), 4 the bare 4 (D^dag D + shift_i)^-1 chi / (1 - m_i^2)
//      times 4. psi is resized to N fields (2N for n_soln 3). Ends the job:
//      an action mass not exactly 0 ("Multi Mass Qprop only works if action
//      has mass = 0 (strictly)"), n_soln outside 1..4 ("solution type
//      incorrect"), a mass of 1 or -1 (the solutions divide by 1 - m and
//      1 + m), and an unconverged multi-shift solve. ncg_had receives its
//      iteration count. The MultiSysSolverCGParams are read from invParam.
//  multiQuarkProp(q_sol, xml_out, q_src, state, masses, invParam, n_soln,
//      ncg_had)  the multi-mass propagator driver (multi_quarkprop4_w.h).
//
// Ovlap4DQprop(psi, chi): psi on entry is the starting guess. A source of
// one chirality (isChiralVector) with a chiral action solves the chirality
// block of D^dag D by InvCG1 and applies D^dag (solvesChiralForm(chi) says
// whether it does, for the drivers' column check, column_residual.h); otherwise InvCG2 solves the
// normal equations. Prints "OvQprop || chi - D psi ||/||chi|| = R  n_count
// = N iters"; then resid = |D psi - chi| (absolute) and psi = (psi - chi)
// / (1 - m). A solve that ends unconverged (after MaxCG iterations, or
// with a recomputed residual that misses the tolerance, invcg2.h) ends the
// job with "Zolotarev4DFermAct::qprop: No convergence in solver: n_count =
// N"; one that converges on the MaxCG-th iteration is a result.
// Collective: every node makes the same calls.
#ifndef VELTRA_OVERLAP_FERMACT_BASE_W_H
#define VELTRA_OVERLAP_FERMACT_BASE_W_H

#include "actions/ferm/fermacts/fermact_base_w.h"
#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/qprop/column_residual.h"

namespace Veltra {

class OverlapFermActBase : public UnprecWilsonTypeFermAction {
 public:
  typedef ZAM::LatticeFermion T;
  typedef UnprecLinearOperator<T, LinkFields, LinkFields> UnprecOp;
  typedef DiffLinearOperator<T, LinkFields, LinkFields> DiffOp;
  ~OverlapFermActBase() override {}

  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override;
  UnprecOp* linOp(StateHandle state) const override {
    return unprecLinOp(state, getQuarkMass());
  }
  DiffOp* lMdagM(StateHandle state) const override = 0;
  LinearOperator<T>* hermitianLinOp(StateHandle state) const override {
    return gamma5Hermitian(linOp(state));
  }

  virtual OverlapFermActBase* clone() const = 0;
  virtual ZAM::Real getQuarkMass() const = 0;
  virtual bool isChiral() const = 0;
  virtual UnprecOp* unprecLinOp(StateHandle state, const ZAM::Real& mass) const = 0;
  virtual DiffOp* lMdagM(StateHandle state, const Chirality& ichiral) const = 0;
  virtual LinearOperator<T>* DeltaLs(StateHandle state) const;
  virtual LinearOperator<T>* lgamma5epsH(StateHandle state) const = 0;
  virtual LinearOperator<T>* lgamma5epsHPrecondition(StateHandle state) const = 0;
  virtual UnprecOp* linOpPrecondition(StateHandle state) const = 0;
  virtual LinearOperator<T>* lMdagMPrecondition(StateHandle state) const = 0;
  virtual DiffOp* lMdagMPrecondition(StateHandle state, const Chirality& ichiral) const = 0;

  void multiQprop(ZAM::multi1d<T>& psi, const ZAM::multi1d<ZAM::Real>& masses,
                  StateHandle state, const T& chi, const GroupXML_t& invParam, int n_soln,
                  int& ncg_had) const;
  void multiQuarkProp(ZAM::multi1d<ZAM::LatticePropagator>& q_sol, ZAM::XMLWriter& xml_out,
                      const ZAM::LatticePropagator& q_src, StateHandle state,
                      const ZAM::multi1d<ZAM::Real>& masses, const GroupXML_t& invParam,
                      int n_soln, int& ncg_had) const;
};

class Ovlap4DQprop : public SystemSolver<ZAM::LatticeFermion>, public ChiralFormSolver {
 public:
  typedef ZAM::LatticeFermion T;
  Ovlap4DQprop(Handle<const OverlapFermActBase> action_,
               Handle<FermState<T, LinkFields, LinkFields>> state_,
               const SysSolverCGParams& invParam_)
      : action(action_), state(state_), invParam(invParam_) {}
  ~Ovlap4DQprop() override {}

  SystemSolverResults_t operator()(T& psi, const T& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
  bool solvesChiralForm(const T& chi) const override;

 private:
  Handle<const OverlapFermActBase> action;
  Handle<FermState<T, LinkFields, LinkFields>> state;
  SysSolverCGParams invParam;
};

}  // namespace Veltra

#endif
