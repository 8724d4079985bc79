// The domain-wall propagator driver: the four-dimensional quark propagator
// of a domain-wall action from twelve five-dimensional solves, with the
// observables of the domain-wall solution. P+ = chiralProjectPlus (spins 0,
// 1), P- = chiralProjectMinus (spins 2, 3); Gamma(n) as in zam_gamma.h.
//
// dwf_quarkProp4(q_sol, xml_out, q_src, t_src, j_decay, qprop, state, m_q,
//                RsdCG, ncg_had)
//  qprop is the action's five-dimensional solver (qpropT) of N5 = size()
//  slices, state gives the links, m_q is the quark mass. Refused before
//  anything is written, each ending the job (ZAM::fatal, code 1): an N5
//  below 2 ("dwf_quarkProp4: N5 = N must be at least 2"), a j_decay that is
//  not a direction ("dwf_quarkProp4: j_decay = J is not a direction
//  0..3") and a t_src outside the Lt time slices along it
//  ("dwf_quarkProp4: t_src = T is outside the time slices 0..Lt-1 along
//  direction J"): they index the slices and the correlators.
//  Prints "entering DWF_QuarkProp4", opens DWF_QuarkProp4 on xml_out, sets
//  ncg_had = 0. For colour c = 0..2, spin s = 0..3: prints
//  "dwf_quarkProp:: doing color  : C and spin : S"; x = column (c, s) of
//  q_src scaled to unit norm (unitColumnFactor); the five-dimensional
//  source P+ x in slice 0, P- x in slice N5-1, zero elsewhere, solved from
//  zero; ncg_had += n_count; writes Qprop (color_source, spin_source,
//  n_count, resid); a column whose solve did not converge, or whose
//  residual is above sqrt(RsdCG) (RsdCG the solver group's), ends the job
//  (requireSolvedColumn, "dwf_quarkProp4: the solve of color_source C,
//  spin_source S ..."); the solution scaled back is column (c, s) of the
//  five-dimensional propagator, P- psi5[0] + P+ psi5[N5-1] that of q_sol
//  and P+ psi5[N5/2-1] + P- psi5[N5/2] that of the mid-point propagator.
//  Then writes bulk_norm2 (N5/2 values: entry i the lattice sum of
//  localNorm2(P- prop5d[i] + P+ prop5d[N5-1-i])), time_direction (t_dir =
//  j_decay) and the time-slice correlators along j_decay, entry t - t_src
//  (mod Lt) holding slice t, each a group holding mesprop:
//  DWF_ConservedAxial (the real part of dwf_conserved_axial_ps_corr's
//  slice sums), DWF_LocalAxial (minus the real part of tr[q_sol^dag
//  Gamma(2^j_decay) q_sol]), DWF_MidPoint_Pseudo (localNorm2 of the
//  mid-point propagator) and DWF_Psuedo_Pseudo (localNorm2 of q_sol).
//  Closes the group, runs check_dwf_ward_identity and prints "exiting
//  DWF_QuarkProp4". Collective.
//
// dwf_conserved_axial_ps_corr(corr, u, sol, mu)  per site, with S_s =
//  sol[s], T_s(x) = U_mu(x) S_s(x + mu) and s' = N5-1-s, the sum over s of
//  -c_s (s < N5/2) or +c_s (the others), c_s = 1/2 (tr[S_s'^dag G5 Gmu
//  T_s] - tr[S_s'^dag G5 T_s] + tr[T_s'^dag G5 Gmu S_s] + tr[T_s'^dag G5
//  S_s]), G5 = Gamma(15), Gmu = Gamma(2^mu): the conserved axial current
//  of direction mu with the pseudoscalar density.
//
// check_dwf_ward_identity(u, sol, q_src, q_sol, q_mp, m_q, j_decay)
//  prints the violation of the axial Ward identity, wi = divA - 2 m_q
//  ps_ps - 2 mpps_ps + 2 q_bar_q (divA the backward divergence of the
//  conserved current, ps_ps = localNorm2(q_sol), mpps_ps =
//  localNorm2(q_mp), q_bar_q = tr[q_src^dag q_sol]), per time slice along
//  j_decay in lattice order and in total, the norms of its four parts and
//  the GMOR sum |sum(m_q ps_ps + mpps_ps - q_bar_q)|, each line beginning
//  "check_dwf_ward_identity: ". Collective.
#ifndef VELTRA_DWF_QUARKPROP4_W_H
#define VELTRA_DWF_QUARKPROP4_W_H

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/qprop/column_residual.h"
#include "core/handle.h"
#include "zam.h"

namespace Veltra {

void dwf_quarkProp4(ZAM::LatticePropagator& q_sol, ZAM::XMLWriter& xml_out,
                    const ZAM::LatticePropagator& q_src, int t_src, int j_decay,
                    Handle<const SystemSolverArray<ZAM::LatticeFermion>> qprop,
                    Handle<WilsonTypeFermState> state, const ZAM::Real& m_q, double RsdCG,
                    int& ncg_had);

void dwf_conserved_axial_ps_corr(ZAM::LatticeComplex& corr,
                                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                                 const ZAM::multi1d<ZAM::LatticePropagator>& sol, int mu);

void check_dwf_ward_identity(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                             const ZAM::multi1d<ZAM::LatticePropagator>& sol,
                             const ZAM::LatticePropagator& q_src,
                             const ZAM::LatticePropagator& q_sol,
                             const ZAM::LatticePropagator& q_mp, const ZAM::Real& m_q, int j_decay);

}  // namespace Veltra

#endif
