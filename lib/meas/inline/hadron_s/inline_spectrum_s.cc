// The SPECTRUM_S measurement (see inline_spectrum_s.h).
#include "meas/inline/hadron_s/inline_spectrum_s.h"

#include <ostream>
#include <sstream>

#include "actions/ferm/fermacts/asqtad_fermact_s.h"
#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "meas/hadron/ks_local_loops.h"
#include "meas/inline/hadron_s/baryon_steps_s.h"
#include "meas/inline/hadron_s/meson_steps_s.h"
#include "meas/inline/hadron_s/staggered_spectrum_props_s.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineStaggeredSpectrumEnv {
// Serves both as the key registerAll() registers and as the name shape() passes on, so the two
// stay equal when it changes.
const std::string name = "SPECTRUM_S";
bool registerAll() { return registerMeasurement<InlineStaggeredSpectrum>(name); }
}  // namespace InlineStaggeredSpectrumEnv

const MeasurementShape& InlineStaggeredSpectrum::shape() {
  // A function-local static is built on the first call and lives to the end of the program, so the
  // reference handed to the base class constructor stays valid for each measurement.
  static const MeasurementShape s =
      MeasurementShape::of(InlineStaggeredSpectrumEnv::name, "spectrum_s").ownFile();
  return s;
}

namespace {

typedef ZAM::LatticeStaggeredFermion SF;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

// The asqtad action on a simple fermion BC with the boundary codes.
Handle<const AsqtadFermAct> asqtadAction(const InlineStaggeredSpectrumParams& p) {
  // The handles nest from the inside out: the periodic gauge BC goes into the fermion BC with the
  // boundary codes, that into the state creator, and the creator into the action. Each must exist
  // before the next is made.
  Handle<FermBC<SF, LinkFields, LinkFields>> fbc(new SimpleFermBC<SF>(
      Handle<GaugeBC<LinkFields, LinkFields>>(new PeriodicGaugeBC()), p.param.boundary));
  Handle<CreateFermState<SF, LinkFields, LinkFields>> cfs(new CreateSimpleFermState<SF>(fbc));
  AsqtadFermActParams a;
  a.Mass = p.prop_param.Mass;
  a.u0 = p.prop_param.u0;
  return Handle<const AsqtadFermAct>(new AsqtadFermAct(cfs, a));
}

// The solver group as the solver record writes it, read back.
GroupXML_t solverGroup(const InlineStaggeredSpectrumParams::Quark_Prop_t& q) {
  // S_f->qprop takes its solver settings as an XML group, so the typed values are written to a
  // buffer and parsed again. The tag given to write and the path given to readXMLGroup must both
  // say InvertParam, or the group is not found.
  SysSolverCGParams cg;
  cg.RsdCG = ZAM::Real(q.RsdCG);
  cg.MaxCG = q.MaxCG;
  cg.numRestarts = q.numRestarts;
  ZAM::XMLBufferWriter buf;
  write(buf, "InvertParam", cg);
  std::istringstream is(buf.str());
  ZAM::XMLReader top(is);
  return readXMLGroup(top, "/InvertParam", "invType");
}

}  // namespace

// The steps run from the largest propagator set to the smallest, so that the singlet and the local
// nucleon can reuse a corner propagator another step already needed. A separate solve is made only
// when no earlier branch produced one.
void InlineStaggeredSpectrum::compute(MeasurementRun& run) {
  ZAM::XMLWriter& xml_out = run.xml();
  const InlineStaggeredSpectrumParams::Param_t& p = params.param;
  const double Mass = params.prop_param.Mass;
  const double RsdCG = params.prop_param.RsdCG;

  const GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << run.key() << ": Spectroscopy for Staggered-like fermions" << std::endl;
  ZARIR::cout << "Gauge group: SU(" << ZAM::Nc << ")" << std::endl;

  // The time direction is 3; nrow and t_srce were checked against the
  // lattice when read.
  const int j_decay = 3;
  const int time_extent = p.nrow[3];
  const int t_source = p.t_srce[3];
  // disconnected_fuzz is not part of this test: the fuzzed loops run inside the fuzzed branch, so
  // one of these two switches must also be on.
  const bool fuzzed = p.Baryon_vary || p.LocalPion_vary;
  const bool corner8 = p.eight_pions || p.eight_scalars || p.eight_rhos;
  // These two flags keep a correlator from being written twice when more than one branch holds a
  // suitable propagator.
  bool singlet_done = false;
  bool local_baryon_done = false;
  ZARIR::cout << "Volume: " << p.nrow[0];
  // The first extent is printed before the loop, so separators fall only between numbers: 16, 16,
  // 16, 32 gives 16 x 16 x 16 x 32.
  for (int mu = 1; mu < ZAM::Nd; ++mu) ZARIR::cout << " x " << p.nrow[mu];
  ZARIR::cout << std::endl;

  // The head must be written before the first step, since the steps append their blocks to the
  // same writer in run order.
  run.writeHead(1);

  const Handle<const AsqtadFermAct> S_f = asqtadAction(params);
  const AsqtadFermAct::StateHandle state(S_f->createState(u));
  // One solver, bound to the state made from u, serves all the steps below, so they share the same
  // mass, links and stopping settings.
  const StaggeredSolver qprop(S_f->qprop(state, solverGroup(params.prop_param)));

  const bool gauge_shift = p.gauge_invar_oper;
  const bool sym_shift = p.sym_shift_oper;
  // Work fields lent to the steps. psi is overwritten by solves, so no step may count on what an
  // earlier one left in it.
  SF psi, noise_source;

  if (p.disconnected_local) {
    ZAM::push(xml_out, "disconnected_loops");
    ks_local_loops(qprop, noise_source, psi, u, xml_out, gauge_shift, sym_shift,
                   p.loop_checkpoint, time_extent, ZAM::Real(Mass), p.Number_sample,
                   ZAM::Real(RsdCG), p.CFGNO, p.volume_src, p.src_seperation, j_decay);
    ZAM::pop(xml_out);
  }

  // The source kind is fixed to the gauge-invariant one, which the guard in compute_singlet_ps
  // accepts only with gauge_shift on. With gauge_invar_oper false, this step ends the job.
  const auto singlet = [&](const ZAM::LatticeStaggeredPropagator& P) {
    compute_singlet_ps(psi, P, GAUGE_INVAR_LOCAL_SOURCE, gauge_shift, sym_shift, u, qprop, xml_out,
                       RsdCG, Mass, j_decay, t_source, time_extent);
    singlet_done = true;
  };
  // The same propagator is passed for all three quarks, and both source and sink are labelled
  // local, so P must be an unfuzzed corner propagator.
  const auto localBaryon = [&](const ZAM::LatticeStaggeredPropagator& P) {
    ZAM::push(xml_out, "baryon_correlators");
    ZAM::write(xml_out, "source_time", t_source);
    ZAM::push(xml_out, "smearing_info");
    write_smearing_info("L", LOCAL_SRC, xml_out, p.fuzz_width);
    ZAM::pop(xml_out);
    ks_compute_baryon("srcLLL_sinkLLL_nucleon", P, P, P, xml_out, j_decay, t_source);
    ZAM::pop(xml_out);
    local_baryon_done = true;
  };

  if (corner8) {
    // The eight propagators live only in this block and are released before the fuzzed set is
    // built, which limits how many lattice-sized fields exist at once.
    ZAM::multi1d<ZAM::LatticeStaggeredPropagator> stag_prop(8);
    build_basic_8_props(stag_prop, GAUGE_INVAR_LOCAL_SOURCE, gauge_shift, sym_shift, u, qprop,
                        xml_out, RsdCG, Mass, j_decay, t_source);
    if (p.eight_pions)
      compute_8_pions(stag_prop, u, gauge_shift, sym_shift, xml_out, j_decay, time_extent,
                      t_source);
    if (p.eight_scalars)
      compute_8_scalars(stag_prop, u, gauge_shift, sym_shift, xml_out, j_decay, time_extent,
                        t_source);
    if (p.eight_rhos)
      compute_8_vectors(stag_prop, u, gauge_shift, sym_shift, xml_out, j_decay, time_extent,
                        t_source);
    // Element 0 takes the place of the single corner propagator that the last branch would
    // otherwise solve for.
    if (p.singletPs_Conn_local) singlet(stag_prop[0]);
    if (p.Baryon_local) localBaryon(stag_prop[0]);
  }

  if (fuzzed) {
    SF psi_fuzzed;
    GaugeField smeared_links(ZAM::Nd);
    // The smeared links must be filled here first: both the fuzzed propagators and the fuzzed
    // loops read them.
    DoFuzzing(u, smeared_links, j_decay);
    ZAM::LatticeStaggeredPropagator LL, FL, LF, FF;
    MakeFuzzedCornerProp(psi, p.fuzz_width, gauge_shift, sym_shift, u, smeared_links, qprop,
                         xml_out, RsdCG, Mass, j_decay, true, psi_fuzzed, LL, FL, LF, FF,
                         t_source);
    // With eight_pions, Baryon_vary and singletPs_Conn_local all on, the singlet was already made
    // from stag_prop[0] and is skipped here. With eight_pions off, LL serves it.
    if (p.singletPs_Conn_local && !singlet_done) singlet(LL);
    if (p.Baryon_local && !local_baryon_done) localBaryon(LL);
    if (p.Baryon_vary) compute_vary_baryon_s(xml_out, t_source, p.fuzz_width, j_decay, LL, FL, LF, FF);
    if (p.LocalPion_vary)
      compute_vary_ps(LL, FL, LF, FF, u, gauge_shift, sym_shift, xml_out, j_decay, time_extent,
                      t_source);
    // Kept inside this block because the loops need smeared_links and psi_fuzzed, which end with
    // it.
    if (p.disconnected_fuzz) {
      ZAM::push(xml_out, "disconnected_loops");
      ks_fuzz_loops(qprop, noise_source, psi, psi_fuzzed, u, smeared_links, xml_out, gauge_shift,
                    sym_shift, p.loop_checkpoint, time_extent, ZAM::Real(Mass), p.Number_sample,
                    ZAM::Real(RsdCG), p.CFGNO, p.volume_src, p.fuzz_width, p.src_seperation,
                    j_decay);
      ZAM::pop(xml_out);
    }
  }

  // Reached with work left only if neither branch above ran. The joint test means one propagator
  // serves both correlators, and the inner tests are repeated because just one of them may be
  // wanted.
  if ((p.singletPs_Conn_local && !singlet_done) || (p.Baryon_local && !local_baryon_done)) {
    ZAM::LatticeStaggeredPropagator prop;
    MakeCornerProp(psi, gauge_shift, sym_shift, u, qprop, xml_out, RsdCG, Mass, j_decay, prop,
                   GAUGE_INVAR_LOCAL_SOURCE, t_source);
    if (p.singletPs_Conn_local && !singlet_done) singlet(prop);
    if (p.Baryon_local && !local_baryon_done) localBaryon(prop);
  }
}

}  // namespace Veltra
