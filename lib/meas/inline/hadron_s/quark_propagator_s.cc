// One column of a staggered quark propagator (see quark_propagator_s.h).
#include "meas/inline/hadron_s/quark_propagator_s.h"

#include <cmath>
#include <ostream>

#include "actions/ferm/qprop/column_residual.h"
#include "meas/hadron/stag_prop_shifts_s.h"
#include "meas/smear/fuzz_smear.h"
#include "meas/sources/source_fillers.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace {

// The switch has no default, so a compiler can warn when a new func_flag lacks a case; the final
// return covers values outside the enum.
const char* callerName(func_flag caller) {
  switch (caller) {
    case COMPUTE_QPROP_FUZZED:
      return "compute_quark_propagator_s (fuzzed version)";
    case COMPUTE_QPROP_NON_FUZZED:
      return "compute_quark_propagator_s (non-fuzzed version)";
    case COMPUTE_SINGLET_PS:
      return "compute_singlet_ps";
  }
  return "unknown function";
}

// The cube's origin on the source slice.
ZAM::multi1d<int> cubeOrigin(int t_source) {
  // The time coordinate is set after the loop, which would otherwise reset it to 0.
  ZAM::multi1d<int> o(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) o[mu] = 0;
  o[3] = t_source;
  return o;
}

// The unit point of colour c at origin + delta, periodic (a corner of the
// cube on the last slice lies on slice 0).
ZAM::LatticeStaggeredFermion localPointSource(const ZAM::multi1d<int>& origin,
                                              const ZAM::multi1d<int>& delta, int color) {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  ZAM::multi1d<int> site(ZAM::Nd);
  // The remainder gives a valid site only for non-negative sums, so origin and delta must not be
  // negative here.
  for (int mu = 0; mu < ZAM::Nd; ++mu) site[mu] = (origin[mu] + delta[mu]) % L[mu];
  ZAM::LatticeStaggeredFermion src = ZAM::zero;
  srcfil(src, site, color);
  return src;
}

// The extra input of the fuzzed form. The links are borrowed, not owned, and must outlive the call
// that uses them.
struct Fuzzing {
  int width;
  const ZAM::multi1d<ZAM::LatticeColorMatrix>* links;
};

// Both forms: the guard, the source, the solve and its record. fuzzing is
// null for the plain form.
int computeColumn(ZAM::LatticeStaggeredFermion& psi, stag_src_enum kind, bool gauge_shift,
                  bool sym_shift, const Fuzzing* fuzzing,
                  const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const StaggeredSolver& qprop,
                  ZAM::XMLWriter& xml_out, double RsdCG, double Mass, int j_decay, int src_ind,
                  int color_source, int t_source) {
  ZARIR::cout << "Inversion for Color =  " << color_source << std::endl;
  // Besides refusing bad shift modes, this guard ensures that FUZZED_SRC never gets past here with
  // fuzzing null, which the dereference further down relies on.
  check_qprop_source_compatability(kind, gauge_shift, sym_shift,
                                   fuzzing ? COMPUTE_QPROP_FUZZED : COMPUTE_QPROP_NON_FUZZED);

  ZAM::multi1d<int> delta(ZAM::Nd);
  // Bit mu of src_ind is the offset along mu, so corner 5 (binary 0101) gives delta (1, 0, 1, 0).
  PropIndexTodelta(src_ind, delta);
  const ZAM::multi1d<int> origin = cubeOrigin(t_source);
  ZAM::LatticeStaggeredFermion src;
  // A fuzzed source begins as whichever point source suits the shift mode: moved covariantly with
  // gauge shift, placed directly without it. Fuzzing then acts on that point, so the shift has to
  // come first.
  if (kind == GAUGE_INVAR_LOCAL_SOURCE || (kind == FUZZED_SRC && gauge_shift))
    src = gaugeInvariantPointSource(origin, delta, color_source, u, sym_shift);
  else
    src = localPointSource(origin, delta, color_source);
  if (kind == FUZZED_SRC) {
    // The result goes to a separate field, so the smearing does not write over the source it is
    // still reading.
    ZAM::LatticeStaggeredFermion fuzzed;
    fuzz_smear(*fuzzing->links, src, fuzzed, fuzzing->width, j_decay);
    src = fuzzed;
  }

  double seconds = 0;
  // psi is not cleared here: its value on entry is the starting guess, so callers must give it a
  // defined value before the first column.
  const SystemSolverResults_t res = timedSolve(qprop, psi, src, seconds);
  // The solver's residual is absolute; the column check takes it relative
  // to the source (a fuzzed source is not a unit one).
  const double src_norm = std::sqrt(ZAM::norm2(src).elem().elem().elem().elem());
  // With a squared source norm of 4, src_norm is 2 and an absolute residual of 2e-6 is checked as
  // 1e-6. A zero source is passed as 0.0 to avoid dividing by zero.
  checkColumnResidual("compute_quark_propagator_s", PropColumn::color(color_source),
                      src_norm > 0 ? res.resid.elem().elem().elem().elem() / src_norm : 0.0,
                      RsdCG, SolveForm::Full);

  // Recording corner 0 alone keeps the output to one entry per colour instead of one per corner;
  // iteration counts of the other corners reach the caller only through the return value.
  if (src_ind == 0) {
    ZAM::push(xml_out, "Qprop");
    ZAM::write(xml_out, "Staggered_src_tag", src_ind);
    ZAM::write(xml_out, "Mass", Mass);
    ZAM::write(xml_out, "RsdCG", RsdCG);
    ZAM::write(xml_out, "n_count", res.n_count);
    ZAM::write(xml_out, "time_in_sec", seconds);
    ZAM::pop(xml_out);
  }
  return res.n_count;
}

}  // namespace

// The strings appear in the guard's report, so they must follow the enumerators when one is added
// or renamed.
std::string stagSourceName(stag_src_enum kind) {
  switch (kind) {
    case LOCAL_SRC:
      return "LOCAL_SRC";
    case FUZZED_SRC:
      return "FUZZED_SRC";
    case GAUGE_INVAR_LOCAL_SOURCE:
      return "GAUGE_INVAR_LOCAL_SOURCE";
  }
  return std::string();
}

bool check_qprop_source_compatability(stag_src_enum kind, bool gauge_shift, bool sym_shift,
                                      func_flag caller) {
  const char* who = callerName(caller);
  // Must come first: the rules below compare kind with known values, and an unknown one could
  // match none of them and be accepted.
  if (kind != LOCAL_SRC && kind != FUZZED_SRC && kind != GAUGE_INVAR_LOCAL_SOURCE)
    ZAM::fatal("Unknown type of source in", who);
  // Later rules overwrite earlier ones, so one reason is reported. With gauge_shift false,
  // sym_shift true and GAUGE_INVAR_LOCAL_SOURCE, the symmetric-shift text is set first and then
  // replaced by the one about gauge shifting.
  const char* refusal = nullptr;
  if (!gauge_shift) {
    if (sym_shift) refusal = "Symmetric shifts not implemented for non-gauge-invariant sources";
    if (kind == GAUGE_INVAR_LOCAL_SOURCE) refusal = "GAUGE_INVAR_LOCAL_SOURCE needs gauge shifting";
  } else if (kind == LOCAL_SRC) {
    refusal = "Source type not gauge invariant.\nProbably not what you want.";
  }
  if (caller == COMPUTE_QPROP_NON_FUZZED && kind == FUZZED_SRC)
    refusal = "Somehow called no-fuzzing version with FUZZED_SRC";
  if (caller == COMPUTE_SINGLET_PS && kind == FUZZED_SRC)
    refusal = "compute_singlet_ps builds no FUZZED_SRC";
  // The only normal return is true. A refusal ends the job in the call below, which is why callers
  // can ignore the result.
  if (!refusal) return true;
  ZAM::fatal("In ", who, " you used: \n  ", stagSourceName(kind), "\n  gauge_shift=",
             gauge_shift ? "true" : "false", "\n  sym_shift=", sym_shift ? "true" : "false", "\n",
             refusal);
}

SystemSolverResults_t timedSolve(const StaggeredSolver& qprop, ZAM::LatticeStaggeredFermion& psi,
                                 const ZAM::LatticeStaggeredFermion& src, double& seconds) {
  ZAM::StopWatch swatch;
  swatch.reset();
  swatch.start();
  // Only the solve lies between start and stop, so building the source and writing records do not
  // count towards seconds.
  const SystemSolverResults_t res = (*qprop)(psi, src);
  swatch.stop();
  seconds = swatch.getTimeInSeconds();
  return res;
}

ZAM::LatticeStaggeredFermion gaugeInvariantPointSource(
    const ZAM::multi1d<int>& site, ZAM::multi1d<int>& delta, int color,
    const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, bool sym_shift) {
  // The field is zeroed before the point is set, so that nothing but the unit entry at site is
  // carried along by the shift.
  ZAM::LatticeStaggeredFermion point = ZAM::zero;
  srcfil(point, site, color);
  return shiftDeltaPropCov(delta, point, u, sym_shift);
}

int compute_quark_propagator_s(ZAM::LatticeStaggeredFermion& psi, stag_src_enum kind,
                               bool gauge_shift, bool sym_shift,
                               const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                               const StaggeredSolver& qprop, ZAM::XMLWriter& xml_out,
                               double RsdCG, double Mass, int j_decay, int src_ind,
                               int color_source, int t_source) {
  // The null pointer selects the plain form, in which the guard refuses FUZZED_SRC.
  return computeColumn(psi, kind, gauge_shift, sym_shift, nullptr, u, qprop, xml_out, RsdCG, Mass,
                       j_decay, src_ind, color_source, t_source);
}

int compute_quark_propagator_s(ZAM::LatticeStaggeredFermion& psi, stag_src_enum kind,
                               bool gauge_shift, bool sym_shift, int fuzz_width,
                               const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                               const ZAM::multi1d<ZAM::LatticeColorMatrix>& u_smr,
                               const StaggeredSolver& qprop, ZAM::XMLWriter& xml_out,
                               double RsdCG, double Mass, int j_decay, int src_ind,
                               int color_source, int t_source) {
  // This local outlives the call that uses it, so passing its address is valid. For kinds other
  // than FUZZED_SRC, the width and smeared links go unused and the source is the same as in the
  // plain form.
  const Fuzzing fuzzing{fuzz_width, &u_smr};
  return computeColumn(psi, kind, gauge_shift, sym_shift, &fuzzing, u, qprop, xml_out, RsdCG,
                       Mass, j_decay, src_ind, color_source, t_source);
}

}  // namespace Veltra
