// The four-dimensional quark-propagator driver: one solve per source
// column, colour 0..2 outermost and spin innermost.
//
// quarkProp4(q_sol, xml_out, q_src, qprop, quarkSpinType, RsdCG, ncg_had)
//  Prints "Entering quarkProp4"; opens QuarkProp4 on xml_out; ncg_had = 0.
//  For each solved column (FULL: spins 0..3; UPPER: 0, 1; LOWER: 2, 3):
//  psi = 0; chi = column (c, s) of q_src, scaled by 1/|chi| unless |chi|
//  (in single precision) is 0; solves; adds n_count to ncg_had; writes
//  Qprop (color_source, spin_source, n_count, resid); scales psi back and
//  stores it as column (c, s) of q_sol. UPPER then fills spins 2, 3 of
//  every colour with minus spins 0, 1; LOWER fills spins 0, 1 with spins
//  2, 3. Closes QuarkProp4; prints "Exiting quarkProp4".
//  A solve that did not converge is not a propagator: the driver prints
//  "quarkProp4: the solve of color_source C, spin_source S did not
//  converge after N iterations, resid = R" and ends the job through ZAM::fatal
//  before the column is stored (what was written to xml_out stays). Nor is
//  a solve of a nonzero column whose reported true residual (relative, the
//  column being unit-normalised) is not below 1, no better than psi = 0:
//  "quarkProp4: the solve of color_source C, spin_source S has true
//  residual R relative to its source, no better than a zero solution".
//  Nor, last, is one whose full-system residual exceeds sqrt(RsdCG), RsdCG
//  the tolerance of the solver group (checkColumnResidual, with the hint
//  on the chiral form when the solver solved the column in one chirality
//  block, column_residual.h); every column's residual is printed.
//  Collective.
//
// What the propagator drivers share for each source column:
//  unitColumnFactor(norm)  1/norm, the scale that makes a column of that
//      norm a unit one; 1 when norm, converted to single precision, is 0.
//  writeQpropRecord(xml, color, spin, res)  the group Qprop holding
//      color_source, spin_source, n_count and resid.
//  requireSolvedColumn(driver, column, res, nonzero, RsdCG, chiral)  ends
//      the job through ZAM::fatal with driver and ": the solve of COLUMN
//      did not converge after N iterations, resid = R" when res is not
//      converged, or with driver and ": the solve of COLUMN has true
//      residual R relative to its source, no better than a zero solution"
//      when the column is nonzero and its reported residual (of the
//      unit-normalised column) is not below 1; then prints that residual
//      and checks it against sqrt(RsdCG) (checkColumnResidual; chiral
//      says the solve was the chiral form). COLUMN is column.text().
//      Collective.
#ifndef VELTRA_QUARKPROP4_W_H
#define VELTRA_QUARKPROP4_W_H

#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/qprop/column_residual.h"
#include "core/enum_io/enum_quarkspintype_io.h"
#include "core/handle.h"
#include "zam.h"

namespace Veltra {

void quarkProp4(ZAM::LatticePropagator& q_sol, ZAM::XMLWriter& xml_out,
                const ZAM::LatticePropagator& q_src,
                Handle<const SystemSolver<ZAM::LatticeFermion>> qprop,
                QuarkSpinType quarkSpinType, double RsdCG, int& ncg_had);

double unitColumnFactor(double norm);
void writeQpropRecord(ZAM::XMLWriter& xml, int color_source, int spin_source,
                      const SystemSolverResults_t& res);
void requireSolvedColumn(const char* driver, const PropColumn& column,
                         const SystemSolverResults_t& res, bool nonzero, double RsdCG,
                         bool chiral);

}  // namespace Veltra

#endif
