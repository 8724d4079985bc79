// The quark propagators of the staggered spectrum (see staggered_spectrum_props_s.h).
#include "meas/inline/hadron_s/staggered_spectrum_props_s.h"

#include <ostream>

#include "meas/smear/ape_smear.h"
#include "meas/smear/fuzz_smear.h"
#include "util/ferm/transf.h"
#include "zam_stdio.h"

namespace Veltra {

// Builds propagators from staggered solves: compute_quark_propagator_s fills one fermion field for
// one source colour, and FermToProp stores that field as the matching column, so Nc solves
// complete a propagator. The two corner builders work in the caller's psi, which every solve
// overwrites, while the eight-corner builder keeps a field of its own. DoFuzzing prepares smeared
// links from the original ones; MakeFuzzedCornerProp does not call it, so its smeared_links must
// be ready beforehand.
int MakeCornerProp(ZAM::LatticeStaggeredFermion& psi, bool gauge_shift, bool sym_shift,
                   const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const StaggeredSolver& qprop,
                   ZAM::XMLWriter& xml_out, double RsdCG, double Mass, int j_decay,
                   ZAM::LatticeStaggeredPropagator& prop, stag_src_enum kind, int t_source) {
  ZARIR::cout << "LOCAL INVERSIONS" << std::endl;
  int ncg_had = 0;
  for (int color_source = 0; color_source < ZAM::Nc; ++color_source) {
    // psi is both starting guess and result: without this reset each colour would start from the
    // previous solution, and the first from whatever the caller left there.
    psi = ZAM::zero;
    ncg_had += compute_quark_propagator_s(psi, kind, gauge_shift, sym_shift, u, qprop, xml_out,
                                          RsdCG, Mass, j_decay, 0, color_source, t_source);
    FermToProp(psi, prop, color_source);
  }
  return ncg_had;
}

int MakeFuzzedCornerProp(ZAM::LatticeStaggeredFermion& psi, int fuzz_width, bool gauge_shift,
                         bool sym_shift, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                         const ZAM::multi1d<ZAM::LatticeColorMatrix>& smeared_links,
                         const StaggeredSolver& qprop, ZAM::XMLWriter& xml_out, double RsdCG,
                         double Mass, int j_decay, bool do_fuzzing,
                         ZAM::LatticeStaggeredFermion& psi_fuzzed,
                         ZAM::LatticeStaggeredPropagator& LL, ZAM::LatticeStaggeredPropagator& FL,
                         ZAM::LatticeStaggeredPropagator& LF, ZAM::LatticeStaggeredPropagator& FF,
                         int t_source) {
  // One pass of three solves on the source kind: the local sink into
  // local_sink, its fuzzed form into fuzzed_sink when asked.
  int ncg_had = 0;
  // Captures by reference, so ncg_had adds up over both passes and psi is reused. With Nc = 3,
  // fuzzing takes 2 * 3 = 6 solves for four propagators; without it 3 solves give one.
  const auto pass = [&](stag_src_enum kind, ZAM::LatticeStaggeredPropagator& local_sink,
                        ZAM::LatticeStaggeredPropagator* fuzzed_sink) {
    for (int color_source = 0; color_source < ZAM::Nc; ++color_source) {
      psi = ZAM::zero;
      ncg_had += compute_quark_propagator_s(psi, kind, gauge_shift, sym_shift, fuzz_width, u,
                                            smeared_links, qprop, xml_out, RsdCG, Mass, j_decay,
                                            0, color_source, t_source);
      FermToProp(psi, local_sink, color_source);
      // The fuzzed sink is made from the solution just found and needs no further solve; null
      // leaves psi_fuzzed untouched.
      if (fuzzed_sink) {
        fuzz_smear(smeared_links, psi, psi_fuzzed, fuzz_width, j_decay);
        FermToProp(psi_fuzzed, *fuzzed_sink, color_source);
      }
    }
  };
  ZARIR::cout << "LOCAL INVERSIONS" << std::endl;
  pass(GAUGE_INVAR_LOCAL_SOURCE, LL, do_fuzzing ? &FL : nullptr);
  if (do_fuzzing) {
    ZARIR::cout << "FUZZED SOURCE INVERSIONS" << std::endl;
    pass(FUZZED_SRC, LF, &FF);
  }
  return ncg_had;
}

int build_basic_8_props(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& stag_prop,
                        stag_src_enum kind, bool gauge_shift, bool sym_shift,
                        const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                        const StaggeredSolver& qprop, ZAM::XMLWriter& xml_out, double RsdCG,
                        double Mass, int j_decay, int t_source) {
  const int corners = 8;
  stag_prop.resize(corners);
  // One solution field for all 24 solves: each starts from the last.
  ZAM::LatticeStaggeredFermion psi = ZAM::zero;
  ZAM::LatticeStaggeredPropagator work;
  int ncg_had = 0;
  for (int src_ind = 0; src_ind < corners; ++src_ind) {
    stag_prop[src_ind] = ZAM::zero;
    for (int color_source = 0; color_source < ZAM::Nc; ++color_source) {
      // psi is not reset here: corner 1, colour 0 starts from the solution of corner 0, colour 2.
      // Reordering the loops changes the starting guesses, and the iteration counts may change
      // with them.
      ncg_had += compute_quark_propagator_s(psi, kind, gauge_shift, sym_shift, u, qprop, xml_out,
                                            RsdCG, Mass, j_decay, src_ind, color_source,
                                            t_source);
      FermToProp(psi, work, color_source);
    }
    // By now every colour column of work has been refilled for this corner, so the one work field
    // can serve all corners.
    stag_prop[src_ind] = work;
  }
  return ncg_had;
}

void DoFuzzing(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
               ZAM::multi1d<ZAM::LatticeColorMatrix>& smeared_links, int j_decay) {
  ZARIR::cout << "Starting to APE smear the gauge configuration" << std::endl;
  // The smearing works in place, so it is given a copy and u keeps the original links.
  smeared_links = u;
  const int passes = 10;
  APE_SmearPasses(smeared_links, passes, ZAM::Real(2.5), ZAM::Real(1e-5), 100, j_decay);
}

}  // namespace Veltra
