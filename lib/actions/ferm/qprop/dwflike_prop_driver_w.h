// What the propagator drivers of the domain-wall-like actions share
// (dwf_quarkProp4 and nef_quarkProp4): the refusals of what they index
// with, the loop over the twelve source columns with its five-dimensional
// solves, and the time-slice correlators they write. P+ =
// chiralProjectPlus (spins 0, 1), P- = chiralProjectMinus (spins 2, 3).
//
// checkDwfLikeIndices(driver, N5, t_src, j_decay)  ends the job (ZAM::fatal,
//  code 1) before anything is written, with DRIVER and ": N5 = N must be at
//  least 2", ": j_decay = J is not a direction 0..3" or ": t_src = T is
//  outside the time slices 0..Lt-1 along direction J". Collective.
//
// solveDwfLikeColumns(driver, label, q_src, qprop, RsdCG, xml_out, ncg_had,
//                     q_sol, q_mp, source, solved)
//  For colour c = 0..2 (outer), spin s = 0..3: prints "LABEL:: doing color
//  : C and spin : S"; x = column (c, s) of q_src scaled by fact =
//  unitColumnFactor(|x|); source(x, fact, chi5) fills the five-dimensional
//  source chi5 (N5 = qprop's size() slices, zero on entry); solves qprop
//  from psi5 = 0; ncg_had += n_count; writes the Qprop record; a solve that
//  did not converge (or of a nonzero column no better than zero, or whose
//  five-dimensional residual relative to the unit column is above
//  sqrt(RsdCG)) ends the job (requireSolvedColumn, with DRIVER); the solution scaled back by
//  1/fact goes to solved(c, s, psi5) when solved is given, P- psi5[0] + P+
//  psi5[N5-1] is column (c, s) of q_sol and P+ psi5[N5/2-1] + P-
//  psi5[N5/2] that of the mid-point propagator q_mp. Collective.
//
// fromSourceSlice(h, t_src, value)  the correlator of the time-slice sums h
//  stored from the source slice on: entry (t - t_src) mod Lt holds
//  value(h[t]).
// writeDwfLikeCorrelator(xml, group, c)  the group holding mesprop = c.
// writeTimeDirection(xml, j_decay)  the group time_direction holding t_dir.
// writePseudoscalarCorrelators(xml, q_mp, q_sol, slices, t_src)
//  DWF_MidPoint_Pseudo and DWF_Psuedo_Pseudo: the time-slice sums of
//  localNorm2 of the mid-point propagator and of q_sol, from the source
//  slice on. Collective.
#ifndef VELTRA_DWFLIKE_PROP_DRIVER_W_H
#define VELTRA_DWFLIKE_PROP_DRIVER_W_H

#include <functional>

#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/qprop/column_residual.h"
#include "zam.h"

namespace Veltra {

void checkDwfLikeIndices(const char* driver, int N5, int t_src, int j_decay);

void solveDwfLikeColumns(
    const char* driver, const char* label, const ZAM::LatticePropagator& q_src,
    const SystemSolverArray<ZAM::LatticeFermion>& qprop, double RsdCG, ZAM::XMLWriter& xml_out,
    int& ncg_had,
    ZAM::LatticePropagator& q_sol, ZAM::LatticePropagator& q_mp,
    const std::function<void(const ZAM::LatticeFermion& x, double fact,
                             ZAM::multi1d<ZAM::LatticeFermion>& chi5)>& source,
    const std::function<void(int c, int s, const ZAM::multi1d<ZAM::LatticeFermion>& psi5)>&
        solved = nullptr);

template <class V, class Value>
ZAM::multi1d<ZAM::Real> fromSourceSlice(const ZAM::multi1d<V>& h, int t_src, Value value) {
  const int Lt = h.size();
  ZAM::multi1d<ZAM::Real> out(Lt);
  for (int t = 0; t < Lt; ++t) out[(t - t_src + Lt) % Lt] = ZAM::Real(value(h[t]));
  return out;
}

void writeDwfLikeCorrelator(ZAM::XMLWriter& xml, const char* group,
                            const ZAM::multi1d<ZAM::Real>& c);
void writeTimeDirection(ZAM::XMLWriter& xml, int j_decay);
void writePseudoscalarCorrelators(ZAM::XMLWriter& xml, const ZAM::LatticePropagator& q_mp,
                                  const ZAM::LatticePropagator& q_sol,
                                  const ZAM::UnorderedSet& slices, int t_src);

}  // namespace Veltra

#endif
