// The staggered quark-propagator driver: one solve per source colour.
//
// quarkProp4(q_sol, xml_out, q_src, qprop, RsdCG, ncg_had)
//  Opens QuarkProp4 on xml_out; ncg_had = 0. For colour c = 0, 1, 2:
//  psi = 0; chi = column c of q_src, scaled by 1/|chi| unless |chi| (in
//  single precision) is 0; solves with qprop; adds n_count to ncg_had;
//  writes Qprop (color_source, n_count, resid); scales psi back and stores
//  it as column c of q_sol, so every site of q_sol is set. Closes
//  QuarkProp4. A solve that did not converge, or a nonzero column whose
//  true residual (of the unit column) is not below 1 or above sqrt(RsdCG)
//  (RsdCG the solver group's), ends the job through ZAM::fatal as
//  requireSolvedColumn says (quarkprop4_w.h; the one spin is spin_source
//  0); each column's residual is printed. Collective.
#ifndef VELTRA_QUARKPROP4_S_H
#define VELTRA_QUARKPROP4_S_H

#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/qprop/column_residual.h"
#include "core/handle.h"
#include "zam.h"

namespace Veltra {

void quarkProp4(ZAM::LatticeStaggeredPropagator& q_sol, ZAM::XMLWriter& xml_out,
                const ZAM::LatticeStaggeredPropagator& q_src,
                Handle<const SystemSolver<ZAM::LatticeStaggeredFermion>> qprop, double RsdCG,
                int& ncg_had);

}  // namespace Veltra

#endif
