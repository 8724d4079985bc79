// The overlap action base and its propagator solves (see
// overlap_fermact_base_w.h).
#include "actions/ferm/fermacts/overlap_fermact_base_w.h"

#include <cmath>
#include <sstream>

#include "actions/ferm/invert/invcg1.h"
#include "actions/ferm/invert/invcg2.h"
#include "actions/ferm/invert/minvcg.h"
#include "actions/ferm/linop/ldeltals_w.h"
#include "actions/ferm/qprop/multi_quarkprop4_w.h"
#include "util/ferm/ischiral_w.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {
// Parses the saved group text afresh on each call. The stream and the reader die on return, so
// Params must hold its values itself.
template <class Params>
Params paramsOf(const GroupXML_t& invParam) {
  std::istringstream is(invParam.xml);
  ZAM::XMLReader paramtop(is);
  return Params(paramtop, invParam.path);
}
double norm(const ZAM::LatticeFermion& f) { return std::sqrt(toDouble(ZAM::norm2(f))); }
}  // namespace

// The solver gets its own clone, so it may outlive this action. The caller owns the returned
// object.
SystemSolver<ZAM::LatticeFermion>* OverlapFermActBase::qprop(StateHandle state,
                                                             const GroupXML_t& invParam) const {
  const SysSolverCGParams p = paramsOf<SysSolverCGParams>(invParam);
  return new Ovlap4DQprop(Handle<const OverlapFermActBase>(clone()), state, p);
}

LinearOperator<ZAM::LatticeFermion>* OverlapFermActBase::DeltaLs(StateHandle state) const {
  // The mass is 0 here whatever getQuarkMass() says.
  return new lDeltaLs(Handle<const LinearOperator<T>>(unprecLinOp(state, ZAM::Real(0))));
}

// Must stay the same condition as the branch in operator() below, since callers use it to learn
// which system that solve will treat.
bool Ovlap4DQprop::solvesChiralForm(const T& chi) const {
  return action->isChiral() && isChiralVector(chi) != 0;
}

// Solves D psi = chi through D^dag D, measures the residual on D itself, then removes the contact
// term from psi. The order matters: both residuals need the psi that solves D psi = chi, not the
// subtracted one.
SystemSolverResults_t Ovlap4DQprop::operator()(T& psi, const T& chi) const {
  SystemSolverResults_t res;
  const double m = toDouble(action->getQuarkMass());
  // Keeps the guess, because the chiral branch writes psi only after its solve. There the guess
  // stands for x in D^dag D x = chi; in the other branch psi itself is the guess and tmp is reused
  // for the right-hand side.
  T tmp = psi;
  {
    Handle<const LinearOperator<T>> M(action->linOp(state));
    const int c = isChiralVector(chi);
    if (c != 0 && action->isChiral()) {
      // The sign that isChiralVector found picks the block. The block is already D^dag D, so
      // InvCG1 solves it as it stands, and psi = D^dag x then gives D psi = chi because the
      // overlap D commutes with D^dag.
      Handle<const LinearOperator<T>> A(action->lMdagM(state, static_cast<Chirality>(c)));
      const SystemSolverResults_t r = InvCG1(*A, chi, tmp, invParam.RsdCG, invParam.MaxCG);
      res = r;
      (*M)(psi, tmp, MINUS);
    } else {
      { Handle<const LinearOperator<T>> unused(action->lMdagM(state)); }
      (*M)(tmp, chi, MINUS);
      // tmp now holds D^dag chi, the right-hand side of D^dag D psi = D^dag chi.
      res = InvCG2(*M, tmp, psi, invParam.RsdCG, invParam.MaxCG);
    }
    // Printed before the convergence test, so a failed solve still leaves its residual in the log.
    T Mpsi;
    (*M)(Mpsi, psi, PLUS);
    const T d = Mpsi - chi;
    ZARIR::cout << "OvQprop || chi - D psi ||/||chi|| = " << norm(d) / norm(chi)
                << "  n_count = " << res.n_count << " iters" << std::endl;
  }
  // A solve that converged on its last allowed iteration is a result; one
  // whose recomputed residual missed the tolerance is not.
  if (!res.converged)
    ZAM::ZAM_error_exit("Zolotarev4DFermAct::qprop: No convergence in solver: n_count = %d\n",
                        res.n_count);
  {
    // The earlier operator went out of scope with its block, so D is built again. This has to
    // precede the rescaling of psi below.
    Handle<const LinearOperator<T>> M(action->linOp(state));
    T Mpsi;
    (*M)(Mpsi, psi, PLUS);
    const T d = Mpsi - chi;
    res.resid = ZAM::Real(norm(d));
  }
  // For m = 0.5 the factor is 2, so psi becomes 2 (psi - chi). The mass must not be 1.
  const ZAM::Real f(1 / (1 - m));
  const T sub = psi - chi;
  psi = f * sub;
  return res;
}

// Writes D(m) = (1 - m)/2 (s + V) with s = (1 + m)/(1 - m) and V = gamma5 eps(H). As V is unitary,
// D(m)^dag D(m) = (1 - m^2)/4 (A^dag A + s + 1/s - 2) with A = 2 D(0) = 1 + V. The masses thus
// differ only by a shift and a factor, and one Krylov space serves them all.
void OverlapFermActBase::multiQprop(ZAM::multi1d<T>& psi, const ZAM::multi1d<ZAM::Real>& masses,
                                    StateHandle state, const T& chi, const GroupXML_t& invParam,
                                    int n_soln, int& ncg_had) const {
  // A below is taken from linOp(state), which carries the action's own mass; the shifts hold only
  // if that is D(0).
  if (toDouble(getQuarkMass()) != 0)
    ZAM::ZAM_error_exit("Multi Mass Qprop only works if action has mass = 0 (strictly)");
  const MultiSysSolverCGParams p = paramsOf<MultiSysSolverCGParams>(invParam);

  // Entry j says which operator is applied to block j of psi, so the order in case 3 fixes which
  // solutions come first. MINUS applies D^dag and yields D^-1; PLUS yields the inverse of D^dag.
  std::vector<PlusMinus> signs;
  switch (n_soln) {
    case 1:
      signs = {MINUS};
      break;
    case 2:
      signs = {PLUS};
      break;
    case 3:
      signs = {MINUS, PLUS};
      break;
    case 4:
      break;
    default:
      ZAM::ZAM_error_exit("solution type incorrect");
  }
  const int N = masses.size();
  // The shifts and the solutions divide by 1 - m and 1 + m.
  for (int i = 0; i < N; ++i) {
    const double m = toDouble(masses[i]);
    if (!std::isfinite(m) || m == 1 || m == -1)
      ZAM::fatal("multiQprop: mass ", i, " = ", m, " is refused: the solve divides by 1 - m and 1 + m");
  }
  psi.resize(n_soln == 3 ? 2 * N : N);
  // Only the first N fields go in as starting values; the second block of n_soln 3 is filled by
  // copying after the solve.
  for (int i = 0; i < N; ++i) psi[i] = ZAM::zero;

  Handle<const LinearOperator<T>> A(new lopscl<T, ZAM::Real>(
      Handle<const LinearOperator<T>>(linOp(state)), ZAM::Real(2)));
  ZAM::multi1d<ZAM::Real> shifts(N);
  for (int i = 0; i < N; ++i) {
    const double m = toDouble(masses[i]);
    // For m = 0, s = 1 and the shift is 0; for m = 0.5, s = 3 and the shift is 3 + 1/3 - 2 = 4/3.
    const double s = (1 + m) / (1 - m);
    shifts[i] = ZAM::Real(s + 1 / s - 2);
  }
  {
    // Both branches must give the same A^dag A, since they share the shifts. A carries a factor 2,
    // so the chirality block of D^dag D is scaled by 2 * 2 = 4.
    const int c = isChiralVector(chi);
    Handle<const LinearOperator<T>> B;
    if (c != 0 && isChiral())
      B = Handle<const LinearOperator<T>>(new lopscl<T, ZAM::Real>(
          Handle<const LinearOperator<T>>(lMdagM(state, static_cast<Chirality>(c))),
          ZAM::Real(4)));
    else
      B = Handle<const LinearOperator<T>>(new MdagMLinOp<T>(A));
    // One RsdCG serves every shift, as for the multi-shift solver.
    ZAM::multi1d<ZAM::Real> rsd = p.RsdCG;
    residualsPerShift(p, N, rsd);
    MInvCG(*B, chi, psi, shifts, rsd, p.MaxCG, ncg_had);
  }
  // MInvCG ends the job itself when a shift does not converge; a count at
  // MaxCG is then a solve that converged on its last iteration.

  if (n_soln == 4) {
    for (int i = 0; i < N; ++i) {
      const double m = toDouble(masses[i]);
      // Turns (A^dag A + shift)^-1 chi into (D(m)^dag D(m))^-1 chi; for m = 0.5 the factor is
      // 4/0.75 = 5.33.
      psi[i] *= ZAM::Real(4 / (1 - m * m));
    }
    return;
  }
  // The copy must come first, because the loop below overwrites each solution in place and the
  // second sign needs the untouched one.
  if (n_soln == 3)
    for (int i = 0; i < N; ++i) psi[N + i] = psi[i];
  for (int j = 0; j < static_cast<int>(signs.size()); ++j)
    for (int i = 0; i < N; ++i) {
      // Block j starts at j * N: with N = 3, the third mass of the second block is psi[5].
      const int k = j * N + i;
      const double m = toDouble(masses[i]);
      T t;
      (*A)(t, psi[k], signs[j]);
      // A is 1 + V, so adding s - 1 makes it s + V, or its adjoint for MINUS. The factor 2/(1 + m)
      // on the next line is (1 - m)/2 from D(m) times 4/(1 - m^2) from the normal operator's
      // inverse.
      t += ZAM::Real((1 + m) / (1 - m) - 1) * psi[k];
      t *= ZAM::Real(2 / (1 + m));
      // Removes the contact term as Ovlap4DQprop does, so single-mass and multi-mass solutions
      // share one normalization.
      psi[k] = t - chi;
      psi[k] *= ZAM::Real(1 / (1 - m));
    }
}

void OverlapFermActBase::multiQuarkProp(ZAM::multi1d<ZAM::LatticePropagator>& q_sol,
                                        ZAM::XMLWriter& xml_out,
                                        const ZAM::LatticePropagator& q_src, StateHandle state,
                                        const ZAM::multi1d<ZAM::Real>& masses,
                                        const GroupXML_t& invParam, int n_soln,
                                        int& ncg_had) const {
  multiQuarkProp4_m<T>(q_sol, xml_out, q_src, *this, state, masses, invParam, n_soln, ncg_had);
}

}  // namespace Veltra
