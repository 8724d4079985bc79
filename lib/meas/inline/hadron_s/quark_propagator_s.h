// One column of a staggered quark propagator: a point-like source of one
// colour at one corner of the unit hypercube on the source time slice,
// solved with the measurement's staggered solver.
//
// stag_src_enum  the source kinds: LOCAL_SRC (a unit point at the corner),
//     FUZZED_SRC (the point source of the shift mode, fuzzed with the fuzzed
//     links; fuzzed form only), GAUGE_INVAR_LOCAL_SOURCE (a unit point at
//     the origin of the cube, moved to the corner by the gauge-covariant
//     shift of meas/hadron/stag_prop_shifts_s.h). stagSourceName gives the
//     enumerator's name ("LOCAL_SRC", ...).
// func_flag      who asks: COMPUTE_QPROP_FUZZED, COMPUTE_QPROP_NON_FUZZED,
//     COMPUTE_SINGLET_PS.
//
// check_qprop_source_compatability(kind, gauge_shift, sym_shift, caller)
//     true for a supported combination; otherwise ends the job (ZAM::fatal,
//     code 1) with the report, one item a line: "In CALLER you used: ",
//     "  KIND", "  gauge_shift=true|false", "  sym_shift=true|false", then
//     the refusal: without gauge shift, "Symmetric shifts not implemented
//     for non-gauge-invariant sources" for sym_shift and "GAUGE_INVAR_LOCAL_
//     SOURCE needs gauge shifting" for that kind; with gauge shift,
//     "Source type not gauge invariant.\nProbably not what you want." for
//     LOCAL_SRC; "Somehow called no-fuzzing version with FUZZED_SRC" for
//     FUZZED_SRC in the plain form and "compute_singlet_ps builds no
//     FUZZED_SRC" for it in the singlet (the later rule's text wins). A kind
//     outside the three ends the job with "Unknown type of source in"
//     followed by the caller's name. A fuzzed source is gauge invariant when
//     its point is (fuzzing is covariant), so FUZZED_SRC goes with either
//     shift mode.
//
// compute_quark_propagator_s(psi, kind, gauge_shift, sym_shift, u, qprop,
//         xml_out, RsdCG, Mass, j_decay, src_ind, color_source, t_source)
//     The plain form (LOCAL_SRC, GAUGE_INVAR_LOCAL_SOURCE). Prints
//     "Inversion for Color =  C"; runs the guard; builds the source of
//     colour color_source (0..2) at corner src_ind (0..15, bit mu the offset
//     along mu) of the cube whose origin is (0, 0, 0, t_source): LOCAL_SRC
//     the point origin + delta (periodic), GAUGE_INVAR_LOCAL_SOURCE the
//     point at the origin shifted covariantly by delta with u (symmetric
//     when sym_shift; that shift moves the point to origin - delta).
//     Solves qprop(psi, source), psi's value on entry the starting guess,
//     the solution on return; its residual relative to the source is
//     printed, and one above sqrt(RsdCG) ends the job (checkColumnResidual,
//     actions/ferm/qprop/column_residual.h). For corner 0 writes under the current
//     element "Qprop": Staggered_src_tag, Mass, RsdCG, n_count,
//     time_in_sec. Returns the iteration count. Collective.
// compute_quark_propagator_s(psi, kind, gauge_shift, sym_shift, fuzz_width,
//         u, u_smr, qprop, ..., t_source)
//     The fuzzed form: the same, and FUZZED_SRC, the point source of the
//     shift mode (LOCAL_SRC's without gauge shift, GAUGE_INVAR_LOCAL_
//     SOURCE's with it) fuzzed by fuzz_smear with u_smr, fuzz_width and
//     j_decay. The covariant shift always uses u, never u_smr.
// A colour outside 0..2, a corner outside 0..15 or a source site off the
// lattice end the job through the source fillers and shifts.
#ifndef VELTRA_QUARK_PROPAGATOR_S_H
#define VELTRA_QUARK_PROPAGATOR_S_H

#include <string>

#include "actions/ferm/invert/syssolver.h"
#include "core/handle.h"
#include "zam.h"

namespace Veltra {

enum stag_src_enum { LOCAL_SRC = 0, FUZZED_SRC = 1, GAUGE_INVAR_LOCAL_SOURCE = 2 };
enum func_flag { COMPUTE_QPROP_FUZZED = 0, COMPUTE_QPROP_NON_FUZZED = 1, COMPUTE_SINGLET_PS = 2 };

typedef Handle<const SystemSolver<ZAM::LatticeStaggeredFermion>> StaggeredSolver;

std::string stagSourceName(stag_src_enum kind);

bool check_qprop_source_compatability(stag_src_enum kind, bool gauge_shift, bool sym_shift,
                                      func_flag caller);

int compute_quark_propagator_s(ZAM::LatticeStaggeredFermion& psi, stag_src_enum kind,
                               bool gauge_shift, bool sym_shift,
                               const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                               const StaggeredSolver& qprop, ZAM::XMLWriter& xml_out,
                               double RsdCG, double Mass, int j_decay, int src_ind,
                               int color_source, int t_source);

int compute_quark_propagator_s(ZAM::LatticeStaggeredFermion& psi, stag_src_enum kind,
                               bool gauge_shift, bool sym_shift, int fuzz_width,
                               const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                               const ZAM::multi1d<ZAM::LatticeColorMatrix>& u_smr,
                               const StaggeredSolver& qprop, ZAM::XMLWriter& xml_out,
                               double RsdCG, double Mass, int j_decay, int src_ind,
                               int color_source, int t_source);

// qprop(psi, src), timed: its results, and the seconds it took.
SystemSolverResults_t timedSolve(const StaggeredSolver& qprop, ZAM::LatticeStaggeredFermion& psi,
                                 const ZAM::LatticeStaggeredFermion& src, double& seconds);

// The unit point of colour c at `site` (Nd coordinates), moved by delta
// covariantly with u (symmetric when sym_shift): the gauge-invariant point
// source, shared with the singlet's four-link source.
ZAM::LatticeStaggeredFermion gaugeInvariantPointSource(
    const ZAM::multi1d<int>& site, ZAM::multi1d<int>& delta, int color,
    const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, bool sym_shift);

}  // namespace Veltra

#endif
