// The meson steps of the staggered spectrum (see meson_steps_s.h).
#include "meas/inline/hadron_s/meson_steps_s.h"

#include <ostream>

#include "meas/hadron/staggered_local_pion_s.h"
#include "meas/hadron/staggered_pion_singlet_s.h"
#include "meas/hadron/staggered_pions_s.h"
#include "meas/hadron/staggered_scalars_s.h"
#include "meas/hadron/vector_meson_s.h"
#include "meas/sources/source_fillers.h"
#include "util/ferm/transf.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace {

// The eight-corner family: compute, then wrapper/Lsink_Lsrc/dump, then the
// line.
template <class Corr>
void eightCornerStep(CornerProps& stag_prop, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     bool gauge_shift, bool sym_shift, ZAM::XMLWriter& xml, int j_decay,
                     int time_extent, int t_source, const char* wrapper, const char* line) {
  // Corr can be any class with this constructor, compute(stag_prop, j_decay) and dump(t_source,
  // xml). A new meson family needs only those and its two strings.
  Corr corr(time_extent, u, stagShiftOption(gauge_shift, sym_shift));
  ZAM::push(xml, wrapper);
  corr.compute(stag_prop, j_decay);
  ZAM::push(xml, "Lsink_Lsrc");
  corr.dump(t_source, xml);
  // The two pops close Lsink_Lsrc and then the wrapper. Both are needed to leave the writer at the
  // level the caller had.
  ZAM::pop(xml);
  ZAM::pop(xml);
  ZARIR::cout << line << std::endl;
}

}  // namespace

void compute_8_pions(CornerProps& stag_prop, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     bool gauge_shift, bool sym_shift, ZAM::XMLWriter& xml, int j_decay,
                     int time_extent, int t_source) {
  // The template argument alone selects the physics; the strings are the output group and the log
  // line, so changing them alters the output format but not the numbers.
  eightCornerStep<staggered_pions>(stag_prop, u, gauge_shift, sym_shift, xml, j_decay,
                                   time_extent, t_source, "Pseudoscalars",
                                   "Computed 8 basic pseudoscalars");
}

void compute_8_scalars(CornerProps& stag_prop, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                       bool gauge_shift, bool sym_shift, ZAM::XMLWriter& xml, int j_decay,
                       int time_extent, int t_source) {
  eightCornerStep<staggered_scalars>(stag_prop, u, gauge_shift, sym_shift, xml, j_decay,
                                     time_extent, t_source, "Scalars", "Computed 8 basic scalars");
}

void compute_8_vectors(CornerProps& stag_prop, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                       bool gauge_shift, bool sym_shift, ZAM::XMLWriter& xml, int j_decay,
                       int time_extent, int t_source) {
  eightCornerStep<vector_meson>(stag_prop, u, gauge_shift, sym_shift, xml, j_decay, time_extent,
                                t_source, "Vectors", "Computed 8 basic vector mesons");
}

void compute_vary_ps(ZAM::LatticeStaggeredPropagator& LL, ZAM::LatticeStaggeredPropagator& FL,
                     ZAM::LatticeStaggeredPropagator& LF, ZAM::LatticeStaggeredPropagator& FF,
                     const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, bool gauge_shift,
                     bool sym_shift, ZAM::XMLWriter& xml, int j_decay, int time_extent,
                     int t_source) {
  // One correlator object is reused for all four pairs, so each compute must be followed by its
  // own dump before the next pair starts.
  staggered_local_pion pion(time_extent, u, stagShiftOption(gauge_shift, sym_shift));
  ZAM::push(xml, "Meson_correlators");
  // The table ties each group name to its propagator and fixes the output order. It holds
  // pointers, so building it copies no lattice field.
  const struct {
    const char* group;
    ZAM::LatticeStaggeredPropagator* second;
  } pairs[] = {{"Lsink_Lsrc", &LL}, {"Fsink_Lsrc", &FL}, {"Lsink_Fsrc", &LF}, {"Fsink_Fsrc", &FF}};
  for (const auto& pair : pairs) {
    // The first quark is LL in each pass and only the second changes; in the first pass both
    // arguments are the same object.
    pion.compute(LL, *pair.second, j_decay);
    ZAM::push(xml, pair.group);
    pion.dump(t_source, xml);
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
  ZARIR::cout << "Computed variational fuzzed mesons" << std::endl;
}

int compute_singlet_ps(ZAM::LatticeStaggeredFermion& psi, ZAM::LatticeStaggeredPropagator prop,
                       stag_src_enum kind, bool gauge_shift, bool sym_shift,
                       const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                       const StaggeredSolver& qprop, ZAM::XMLWriter& xml, double RsdCG,
                       double Mass, int j_decay, int t_source, int time_extent) {
  // Checked before any group is opened or solve started. Past this point LOCAL_SRC implies no
  // gauge shift, and the only other kind left is GAUGE_INVAR_LOCAL_SOURCE.
  check_qprop_source_compatability(kind, gauge_shift, sym_shift, COMPUTE_SINGLET_PS);
  ZAM::push(xml, "Computation_4link_pseudoscalar");

  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  ZAM::multi1d<int> origin(ZAM::Nd), far_corner(ZAM::Nd), delta(ZAM::Nd);
  // far_corner wraps around the lattice: with t_source 31 and a time extent of 32, its time
  // coordinate is (31 + 1) % 32 = 0. origin and delta stay unwrapped because the covariant shift
  // does the moving.
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    origin[mu] = mu == 3 ? t_source : 0;
    delta[mu] = 1;
    far_corner[mu] = (origin[mu] + 1) % L[mu];
  }
  ZAM::LatticeStaggeredPropagator four_link;
  int ncg_had = 0;
  for (int color_source = 0; color_source < ZAM::Nc; ++color_source) {
    ZAM::LatticeStaggeredFermion src = ZAM::zero;
    // delta goes to the shift by non-const reference and is set only once, before the colour loop,
    // so the shift has to leave it unchanged for the later colours.
    if (kind == LOCAL_SRC)
      srcfil(src, far_corner, color_source);
    else
      src = gaugeInvariantPointSource(origin, delta, color_source, u, sym_shift);

    // The solver takes psi as its starting guess. Zeroing it makes each colour's solve independent
    // of the previous colour and of whatever the caller left there.
    psi = ZAM::zero;
    double seconds = 0;
    const SystemSolverResults_t res = timedSolve(qprop, psi, src, seconds);
    ncg_had += res.n_count;

    // One record is written per colour, so the group holds Nc of them. This differs from
    // computeColumn, which records corner 0 alone.
    ZAM::push(xml, "Qprop");
    ZAM::write(xml, "Mass", Mass);
    ZAM::write(xml, "RsdCG", RsdCG);
    ZAM::write(xml, "n_count", res.n_count);
    ZAM::write(xml, "time_in_sec", seconds);
    ZAM::pop(xml);
    // The solution must be stored as this colour's column before the next pass clears psi.
    // four_link is complete only after the last colour.
    FermToProp(psi, four_link, color_source);
  }

  staggered_pion_singlet singlet(time_extent, u, SYM_GAUGE_INVAR);
  // Joins the caller's propagator with the four-link one, so prop should come from the same source
  // slice, links and mass as the solves above.
  singlet.compute(prop, four_link, j_decay);
  singlet.dump(t_source, xml);
  ZAM::pop(xml);
  return ncg_had;
}

}  // namespace Veltra
