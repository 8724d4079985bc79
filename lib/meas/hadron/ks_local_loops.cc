// The staggered loop drivers (see ks_local_loops.h): one sample loop
// serves all four forms.
#include "meas/hadron/ks_local_loops.h"

#include <string>

#include "meas/hadron/stag_prop_shifts_s.h"
#include "meas/hadron/staggered_loop_kinds_s.h"
#include "meas/smear/fuzz_smear.h"

namespace Veltra {

namespace {

typedef ZAM::LatticeStaggeredFermion SF;

// The settings of one call of run(). The drivers fill the fields up to j_decay by position in a
// braced list, so their order here must match those lists; the fields with defaults are set by
// name afterwards. A non-null psi_fuzzed is what switches run() to the fuzzed form.
struct LoopRun {
  const char* group;
  bool gauge_shift, sym_shift, loop_checkpoint;
  int time_extent;
  ZAM::Real Mass;
  int n_samples;
  ZAM::Real RsdCG;
  int CFGNO;
  VolSrc volume_source;
  int src_seperation, j_decay;
  // Fuzzed loops: the smeared solution and its links (null for the others).
  ZAM::LatticeStaggeredFermion* psi_fuzzed = nullptr;
  const ZAM::multi1d<ZAM::LatticeColorMatrix>* smeared_links = nullptr;
  int fuzz_width = 0;
  // With the connected pair: a second source stream.
  bool connected = false;
};

// The kinds for which refuseBadRun demands a positive src_seperation; for the others the value
// passes unchecked.
bool modKind(VolSrc k) {
  return k == VOL_SRC_MOD_T_DILUTE_GAUSS || k == VOL_SRC_COR_MOD_DBL_T_DILUTE_GAUSS ||
         k == VOL_SRC_C_MOD_T_DILUTE_GAUSS;
}

// Runs before run() opens its group or touches the generator, so a refused call leaves neither
// half-written output nor a changed seed.
void refuseBadRun(const LoopRun& r) {
  if (!(r.gauge_shift && r.sym_shift))
    ZAM::fatal(r.group, ": the disconnected loops need use_gauge_invar_oper and ",
               "use_sym_shift_oper (their shifts are defined gauge-covariant and symmetric only)");
  if (r.n_samples < 2)
    ZAM::fatal(r.group, ": Number_sample ", r.n_samples, " is below 2 (no error estimate)");
  if (modKind(r.volume_source) && r.src_seperation < 1)
    ZAM::fatal(r.group, ": src_seperation ", r.src_seperation, " must be at least 1");
  // The seed is built the same way as in run(), so the test sees the value that will be used.
  // CFGNO 5000 gives the limbs 904, 1, 0, 0 and passes; CFGNO 0 gives four zeros and is refused.
  ZAM::Seed s;
  s = r.CFGNO;
  bool zero = true;
  for (int i = 0; i < 4; ++i) zero = zero && s.elem().elem().elem(i).elem() == 0;
  if (zero) ZAM::fatal(r.group, ": CFGNO ", r.CFGNO, " makes a zero seed, which draws only zeros");
}

// Fills a source of the run's kind with one stream's counters.
struct SourceStream {
  // The counters carry over from one fill to the next, so a stream must live across the whole
  // sample loop and not be made anew per sample.
  int t = 0, color = 0, parity = 0, corner = 0;
  void fill(const LoopRun& r, ZAM::LatticeStaggeredFermion& src) {
    fill_volume_source(src, r.volume_source, r.time_extent, &t, &color, &parity, &corner,
                       r.src_seperation, r.j_decay);
  }
};

// Each sample goes through fill, solve, record, shift and trace, then the optional checkpoint. eta
// and psi are the caller's fields and are overwritten by every sample.
void run(const LoopRun& r, const StaggeredSolverHandle& qprop, ZAM::LatticeStaggeredFermion& eta,
         ZAM::LatticeStaggeredFermion& psi, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
         ZAM::XMLWriter& xml) {
  refuseBadRun(r);
  ZAM::push(xml, r.group);
  write(xml, "Mass", r.Mass);
  write_out_source_type(xml, r.volume_source);
  write(xml, "Number_of_samples", r.n_samples);
  if (r.psi_fuzzed) write(xml, "fuzz_width", r.fuzz_width);

  const Stag_shift_option option = stagShiftOption(r.gauge_shift, r.sym_shift);
  const int T = r.time_extent, N = r.n_samples;
  local_scalar_loop scalar(T, N, u, option);
  non_local_scalar_loop nonLocal(T, N, u, option);
  threelink_pseudoscalar_loop threeLink(T, N, u, option);
  fourlink_pseudoscalar_loop fourLink(T, N, u, option);
  fourlink_pseudoscalar_kilcup_loop kilcup(T, N, u, option);
  zerolink_pseudoscalar_loop zeroLink(T, N, u, option);
  // This order is the order of the blocks in the output, for the checkpoints and the final results
  // alike.
  staggered_loops* loops[6] = {&scalar, &nonLocal, &threeLink, &fourLink, &kilcup, &zeroLink};
  // Stays null unless the connected pair was asked for; the tests of pair below stand for
  // r.connected.
  std::unique_ptr<fourlink_pseudoscalar_stoch_conn> pair;
  if (r.connected) pair.reset(new fourlink_pseudoscalar_stoch_conn(T, N, u, option));

  // The noise depends on the configuration number alone; the run's
  // generator is put back afterwards.
  ZAM::Seed saved;
  // Saved before the reseeding and put back as the last step of run(), so that every draw of the
  // sample loop lies between the two.
  ZAM::RNG::savern(saved);
  ZAM::Seed start;
  start = r.CFGNO;
  ZAM::RNG::setrn(start);
  SourceStream first, second;
  ZAM::LatticeStaggeredFermion eta2, psi2;

  // Every shifted loop reads a subset of the one shift to the full
  // hypercube: the non-local and three-link loops take theirs as it forms.
  StagCornerShifts shifts(u);
  // One step in each of the Nd directions: the far corner of the hypercube.
  ZAM::multi1d<int> hypercube(ZAM::Nd);
  hypercube = 1;
  // Declared outside the loop because onTheWay captures it by reference and must see the current
  // sample number.
  int sample = 0;
  // Called by shifts for the corners passed on the way to the full hypercube. It picks out the two
  // corners its loops need and accumulates their traces at once, while that partial shift is at
  // hand; other corners are ignored.
  const StagCornerShifts::Visit onTheWay = [&](int corner, const SF& shifted) {
    if (corner == non_local_scalar_loop::corner) {
      const LoopTrace t = nonLocal.trace(eta, shifted);
      traceLoops(sample, &t, 1);
    } else if (corner == threelink_pseudoscalar_loop::corner) {
      const LoopTrace t = threeLink.trace(eta, shifted);
      traceLoops(sample, &t, 1);
    }
  };

  for (sample = 0; sample < N; ++sample) {
    // Cleared so that nothing of the previous sample's solution enters this solve.
    psi = ZAM::zero;
    if (pair) psi2 = ZAM::zero;
    ZAM::Seed seed;
    // Taken before either source is filled, so the recorded Seed is the generator state from which
    // this sample's noise starts. After the fills it would already belong to the next sample.
    ZAM::RNG::savern(seed);
    ZARIR::cout << "SEED = " << seed << std::endl;
    ZARIR::cout << "Noise sample: " << sample << std::endl;
    first.fill(r, eta);
    // Both streams draw from the one generator, so this fill must stay after the first: swapping
    // them would change the noise of both.
    if (pair) second.fill(r, eta2);

    const SystemSolverResults_t res = (*qprop)(psi, eta);
    SystemSolverResults_t res2;
    if (pair) res2 = (*qprop)(psi2, eta2);
    ZAM::push(xml, "Qprop_noise");
    write(xml, "Noise_number", sample);
    write(xml, "RsdCG", r.RsdCG);
    if (pair) {
      write(xml, "n_count1", res.n_count);
      write(xml, "n_count2", res2.n_count);
    } else {
      write(xml, "n_count", res.n_count);
    }
    write(xml, "Seed", seed);
    ZAM::pop(xml);

    // One shift of the solution and one pass over the sites for the loops
    // of the solution; with fuzzing the same again for the smeared one.
    // The four-link and Kilcup loops of one solution share its shift.
    if (r.psi_fuzzed) fuzz_smear(*r.smeared_links, psi, *r.psi_fuzzed, r.fuzz_width, r.j_decay);
    // With fuzzing the visitor is left empty here, because the non-local and three-link loops then
    // take the smeared solution below; passing onTheWay both times would feed them twice per
    // sample. The traces of psi_s are finished by traceLoops before shifts is used again, and that
    // order should stay.
    const SF& psi_s =
        shifts.shift(hypercube, psi, r.psi_fuzzed ? StagCornerShifts::Visit() : onTheWay);
    // Five is the largest case: zerolink, Kilcup, the pair, scalar and four-link, with the pair
    // and without fuzzing. A plain run fills four, a fuzzed one two. A further trace needs a
    // larger array.
    LoopTrace traces[5];
    int n = 0;
    traces[n++] = zeroLink.trace(eta, psi);
    traces[n++] = kilcup.trace(psi, psi_s, r.Mass);
    // The pair is crossed: here the second source meets the shifted first solution, and trace1
    // below joins the first source to the shifted second solution.
    if (pair) traces[n++] = pair->trace2(eta2, psi_s);
    if (!r.psi_fuzzed) {
      traces[n++] = scalar.trace(eta, psi);
      traces[n++] = fourLink.trace(eta, psi_s);
    }
    traceLoops(sample, traces, n);
    if (r.psi_fuzzed) {
      // The second full shift of the sample, this time with onTheWay, so all four smeared loops
      // are fed from psi_fuzzed.
      const SF& smeared_s = shifts.shift(hypercube, *r.psi_fuzzed, onTheWay);
      const LoopTrace smeared[2] = {scalar.trace(eta, *r.psi_fuzzed),
                                    fourLink.trace(eta, smeared_s)};
      traceLoops(sample, smeared, 2);
    }
    if (pair) {
      const LoopTrace t = pair->trace1(eta, shifts.shift(hypercube, psi2));
      traceLoops(sample, &t, 1);
    }

    if (r.loop_checkpoint)
      for (staggered_loops* l : loops) l->dump(xml, sample);
    // Unlike the six loops, the pair writes its sample block whether or not loop_checkpoint is
    // set.
    if (pair) {
      pair->dump(xml, sample);
      ZARIR::cout << "OUTNOW!!!!" << std::endl;
    }
  }

  // The form of dump without a sample number writes the final results, so it must follow the last
  // sample.
  for (staggered_loops* l : loops) l->dump(xml);
  if (pair) {
    ZARIR::cout << "OUTNOW1!!!!" << std::endl;
    pair->dump(xml);
    ZARIR::cout << "OUTNOW2!!!!" << std::endl;
  }
  ZAM::pop(xml);
  ZAM::RNG::setrn(saved);
}

}  // namespace

void ks_local_loops(const StaggeredSolverHandle& qprop, ZAM::LatticeStaggeredFermion& noise_source,
                    ZAM::LatticeStaggeredFermion& psi,
                    const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::XMLWriter& xml_out,
                    bool gauge_shift, bool sym_shift, bool loop_checkpoint, int time_extent,
                    ZAM::Real Mass, int n_samples, ZAM::Real RsdCG, int CFGNO,
                    VolSrc volume_source, int src_seperation, int j_decay) {
  const LoopRun r{"local_loops_s", gauge_shift, sym_shift, loop_checkpoint, time_extent, Mass,
                  n_samples,       RsdCG,       CFGNO,     volume_source,   src_seperation,
                  j_decay};
  run(r, qprop, noise_source, psi, u, xml_out);
}

void ks_fuzz_loops(const StaggeredSolverHandle& qprop, ZAM::LatticeStaggeredFermion& noise_source,
                   ZAM::LatticeStaggeredFermion& psi, ZAM::LatticeStaggeredFermion& psi_fuzzed,
                   const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                   const ZAM::multi1d<ZAM::LatticeColorMatrix>& smeared_links,
                   ZAM::XMLWriter& xml_out, bool gauge_shift, bool sym_shift,
                   bool loop_checkpoint, int time_extent, ZAM::Real Mass, int n_samples,
                   ZAM::Real RsdCG, int CFGNO, VolSrc volume_source, int fuzz_width,
                   int src_seperation, int j_decay) {
  LoopRun r{"fuzz_loops_s", gauge_shift, sym_shift, loop_checkpoint, time_extent, Mass,
            n_samples,      RsdCG,       CFGNO,     volume_source,   src_seperation,
            j_decay};
  // Only addresses are stored, which is enough because run() finishes before this call returns.
  r.psi_fuzzed = &psi_fuzzed;
  r.smeared_links = &smeared_links;
  r.fuzz_width = fuzz_width;
  run(r, qprop, noise_source, psi, u, xml_out);
}

void ks_local_loops(const StaggeredSolverHandle& qprop, ZAM::LatticeStaggeredFermion& noise_source,
                    ZAM::LatticeStaggeredFermion& psi, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                    ZAM::XMLWriter& xml_out, ZAM::XMLReader& xml_in, int time_extent,
                    ZAM::Real Mass, int n_samples, ZAM::Real RsdCG, int CFGNO,
                    VolSrc volume_source, int src_seperation, int j_decay) {
  bool flags[3] = {false, false, false};
  const char* paths[3] = {"/propagator/param/use_gauge_invar_oper",
                          "/propagator/param/use_sym_shift_oper",
                          "/propagator/param/loop_checkpoint"};
  // All three switches are read before run() starts, so a failed read leaves xml_out untouched.
  // Only errors thrown as std::string get the message; the bare throw passes the same exception
  // on.
  for (int i = 0; i < 3; ++i) {
    try {
      read(xml_in, paths[i], flags[i]);
    } catch (const std::string& e) {
      ZARIR::cerr << "Error reading data: " << e << std::endl;
      throw;
    }
  }
  const LoopRun r{"ks_local_loops", flags[0], flags[1], flags[2], time_extent, Mass,
                  n_samples,        RsdCG,    CFGNO,    volume_source, src_seperation,
                  j_decay};
  run(r, qprop, noise_source, psi, u, xml_out);
}

void ks_local_loops_and_stoch_conn(const StaggeredSolverHandle& qprop,
                                   ZAM::LatticeStaggeredFermion& noise_source,
                                   ZAM::LatticeStaggeredFermion& psi,
                                   const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                                   ZAM::XMLWriter& xml_out, bool gauge_shift, bool sym_shift,
                                   bool loop_checkpoint, int time_extent, ZAM::Real Mass,
                                   int n_samples, ZAM::Real RsdCG, int CFGNO,
                                   VolSrc volume_source, int src_seperation, int j_decay) {
  // The group name is the same as in the plain ks_local_loops; the output differs by n_count1 and
  // n_count2 in place of n_count, and by the pair's blocks.
  LoopRun r{"local_loops_s", gauge_shift, sym_shift, loop_checkpoint, time_extent, Mass,
            n_samples,       RsdCG,       CFGNO,     volume_source,   src_seperation,
            j_decay};
  r.connected = true;
  run(r, qprop, noise_source, psi, u, xml_out);
}

}  // namespace Veltra
