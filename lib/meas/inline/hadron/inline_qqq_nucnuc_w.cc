// The QQQ_NUCNUC measurement (see inline_qqq_nucnuc_w.h).
#include "meas/inline/hadron/inline_qqq_nucnuc_w.h"

#include <vector>

#include "core/named_objmap.h"
#include "init/run_files.h"
#include "init/veltra_init.h"
#include "io/qprop_io.h"
#include "io/vorn_record_file.h"
#include "meas/hadron/qqbar_w.h"
#include "meas/hadron/qqq_w.h"
#include "meas/inline/hadron/hadron_meas_output.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/hadron/sink_prop_input.h"
#include "meas/sinks/sink_smear2.h"
#include "meas/smear/gaus_quark_smearing.h"
#include "util/ft/sftmom.h"
#include "util/info/proginfo.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineQQQNucNucEnv {
// Computes three-quark and quark-antiquark blocks from one or two stored propagators and writes
// them to two record files. Each propagator is first read with its headers, then compared with the
// first one, whose source and decay direction set the momentum phases for the whole run. Both
// files carry the same file XML and stay open while the point-sink blocks, then the smeared-sink
// blocks, are added. The point blocks use the stored fields directly; the smeared ones use copies.
const std::string name = "QQQ_NUCNUC";
bool registerAll() { return registerMeasurement<InlineQQQNucNuc>(name); }
}  // namespace InlineQQQNucNucEnv

namespace {
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
using InlineQQQNucNucEnv::name;
}  // namespace

const RecordLayout<InlineQQQNucNucParams::Param_t>& InlineQQQNucNucParams::Param_t::layout() {
  using P = Param_t;
  // The order of the steps matters: the width check follows the reading of wvf_param, and the step
  // that takes both wvf_param and wvfIntPar comes after both. That step has no writer because the
  // two members already write themselves.
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineQQQNucNucParams::Param_t")
          // Every version is read alike: the number is required and not kept.
          .step(
              [](ZAM::XMLReader& xml, P&, int) {
                // The number is dropped after reading, so an entry with version 7 is written back
                // with version 1.
                int version = 0;
                ZAM::read(xml, "version", version);
              },
              [](ZAM::XMLWriter& xml, const P&) { ZAM::write(xml, "version", 1); })
          .member("Pt_snk", &P::Pt_snk)
          .member("Sl_snk", &P::Sl_snk)
          .member("wvf_kind", &P::wvf_kind)
          .member("wvf_param", &P::wvf_param)
          .check(checks::each(GausQuarkSmearingEnv::widthInsideTheLattice()))
          .member("wvfIntPar", &P::wvfIntPar)
          .step(GausQuarkSmearingEnv::widthsAndCountsAlike(&P::wvf_param, &P::wvfIntPar),
                nullptr)
          .member("max_p2", &P::max_p2)
          .check(mom2MaxInsideTheZone());
  return l;
}

const RecordLayout<InlineQQQNucNucParams::NamedObject_t>&
InlineQQQNucNucParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  static const RecordLayout<N> l = RecordLayout<N>("InlineQQQNucNucParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("prop_ids", &N::prop_ids);
  return l;
}

const RecordLayout<InlineQQQNucNucParams>& InlineQQQNucNucParams::layout() {
  using P = InlineQQQNucNucParams;
  // Two entries of one run that both leave out qqq_file would share qqq.dat; checkFileToWrite in
  // compute refuses the second, as the name is then the product of an earlier measurement.
  static const RecordLayout<P> l = measurementParamsLayout<P>("InlineQQQNucNucParams")
                                       .optional("qqq_file", &P::qqq_file, std::string("qqq.dat"))
                                       .optional("qqbar_file", &P::qqbar_file,
                                                 std::string("qqbar.dat"))
                                       .optional("xml_file", &P::xml_file);
  return l;
}

const MeasurementShape& InlineQQQNucNuc::shape() {
  static const MeasurementShape s = MeasurementShape::of(name, "qqqNucNuc_w").ownFile();
  return s;
}

namespace {

// One propagator as the blocks take it: the stored field, its headers, mass
// and boundary.
struct NucNucProp {
  // Points into the named object map and owns nothing, so the map entry must outlive this record.
  const ZAM::LatticePropagator* field = nullptr;
  SinkPropContainer_t info;
  // Empty after readNucNucProp; compute fills it once the phases exist, which must happen before
  // writePropagatorInfo.
  ZAM::multi1d<ZAM::Real> norms;
};

NucNucProp readNucNucProp(const std::string& id) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  NucNucProp p;
  // A missing id or another type passes to the caller.
  p.field = &map.getData<ZAM::LatticePropagator>(id);
  p.info.prop_id = id;
  ZAM::XMLReader record_xml;
  map.get(id).getRecordXML(record_xml);
  // The text exception is caught only to print which header failed, then passed on, so no
  // half-read record is returned.
  try {
    read(record_xml, "/Propagator/ForwardProp", p.info.forward_header.prop_header);
    read(record_xml, "/Propagator/PropSource", p.info.forward_header.source_header);
  } catch (const std::string& e) {
    ZARIR::cerr << "Error extracting forward_prop header: " << e << std::endl;
    throw;
  }
  // The call returns the mass and also fills bc through the pointer; the boundary printed below
  // and used for the baryon blocks comes from here.
  p.info.Mass = fermActMass(p.info.forward_header.prop_header.fermact, &p.info.bc,
                            "Error reading fermact or mass or boundary: ");
  ZARIR::cout << "boundary =";
  for (int mu = 0; mu < p.info.bc.size(); ++mu) ZARIR::cout << " " << p.info.bc[mu];
  ZARIR::cout << std::endl;
  return p;
}

// Called twice with the same arguments, for the run's XML and for the XML at the head of the
// record files, so the two descriptions agree.
void writePropagatorInfo(ZAM::XMLWriter& xml, const std::vector<NucNucProp>& props, int t0) {
  ZAM::push(xml, "Propagator_info");
  ZAM::multi1d<ZAM::Real> masses(static_cast<int>(props.size()));
  for (size_t i = 0; i < props.size(); ++i) masses[static_cast<int>(i)] = props[i].info.Mass;
  ZAM::write(xml, "Masses", masses);
  ZAM::write(xml, "t_source", t0);
  for (const NucNucProp& p : props) {
    ZAM::push(xml, "Propagator");
    write(xml, "ForwardProp", p.info.forward_header.prop_header);
    write(xml, "PropSource", p.info.forward_header.source_header);
    ZAM::push(xml, "Qprop_correlator");
    ZAM::write(xml, "qp_corr", p.norms);
    ZAM::pop(xml);
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
}

// The blocks of one sink kind: nucleon and pion, then with a second
// propagator lambda, sigma, xi, kaon and kaonbar.
void writeSinkBlocks(const std::vector<const ZAM::LatticePropagator*>& q, const SftMom& phases,
                     int t0, int bc0, const std::string& sink, RecordFileWriter& qqq_file,
                     RecordFileWriter& qqbar_file) {
  const int Lt = phases.numTimeSlices();
  // One array for each kind of block serves all the flavour combinations. A block must therefore
  // be written before the next one is computed, which the two lambdas below ensure by pairing the
  // steps.
  ZAM::multi2d<ThreeQuarks> qqq(phases.numMomenta(), Lt);
  ZAM::multi2d<ZAM::Propagator> qqbar(phases.numMomenta(), Lt);
  // The numbers index q: baryon(0, 1, 1, "xi") takes the first propagator once and the second
  // twice. Their order is part of the result's layout, so lambda and sigma are separate records
  // although both use the first propagator twice.
  const auto baryon = [&](int a, int b, int c, const char* type) {
    compute_qqq(qqq, *q[a], *q[b], *q[c], phases, t0, bc0);
    write_qqq(qqq_file, qqq, phases, type, sink);
  };
  const auto meson = [&](int a, int b, const char* type) {
    compute_qqbar(qqbar, *q[a], *q[b], phases, t0);
    write_qqbar(qqbar_file, qqbar, phases, type, sink);
  };
  baryon(0, 0, 0, "nucleon");
  meson(0, 0, "pion");
  // A single propagator gives one baryon and one meson record set for this sink; going on would
  // index q[1] beyond the end. Two propagators give four baryon and three meson sets.
  if (q.size() < 2) return;
  baryon(0, 0, 1, "lambda");
  baryon(1, 0, 0, "sigma");
  baryon(0, 1, 1, "xi");
  meson(0, 1, "kaon");
  meson(1, 0, "kaonbar");
}

}  // namespace

void InlineQQQNucNuc::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  ZAM::XMLWriter& xml = run.xml();
  // Only the sink smearing uses u, yet it is fetched for point sinks too, so gauge_id must name a
  // usable field in either case.
  const GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << " QQQNucNuc: Spectroscopy for Wilson fermions" << std::endl;

  // The smearing below uses element 0 of wvf_param and wvfIntPar alone, so further widths would be
  // ignored.
  if (params.param.wvf_param.size() != 1) ZAM::fatal("only one wvf_param is accepted");
  const ZAM::multi1d<std::string>& ids = params.named_obj.prop_ids;
  // At least one is needed because props[0] gives the reference, and writeSinkBlocks has
  // combinations for two at most.
  if (ids.size() < 1 || ids.size() > 2)
    ZAM::fatal("OOOPS!! Don't know what to do with all theses propagators.... ");

  printSpectrumHead();
  run.writeHead(1);

  std::vector<NucNucProp> props;
  for (int i = 0; i < ids.size(); ++i) props.push_back(readNucNucProp(ids[i]));

  // Decay direction, source and boundary of the first propagator, checked
  // before they index anything; the others must agree with them.
  const SinkReference ref = referenceOf(props[0].info, key);
  // Starts at 1 because the first propagator is the reference itself. The phases, t0 and boundary
  // value are then shared by all the contractions.
  for (size_t i = 1; i < props.size(); ++i) checkSameSource(ref, props[i].info);

  const SftMom phases(params.param.max_p2, ref.t_srce, false, ref.j_decay);
  // The loop takes references so that the norms stay in props.
  for (NucNucProp& p : props) p.norms = timeSliceNorms(*p.field, phases);
  writePropagatorInfo(xml, props, ref.t0);

  // Built once, complete with norms and momentum count, because both writers take it when they
  // open their files.
  ZAM::XMLBufferWriter file_xml;
  ZAM::push(file_xml, "qqqNucNuc_w");
  writeOutputVersion(file_xml, 1);
  proginfo(file_xml);
  write(file_xml, "Input", params);
  ZAM::write(file_xml, "Config_info", run.gaugeXML());
  writePropagatorInfo(file_xml, props, ref.t0);
  ZAM::write(file_xml, "MomNum", phases.numMomenta());
  ZAM::pop(file_xml);

  // Both names are checked before either file is created, so a refused qqbar_file does not leave a
  // new qqq_file behind.
  checkFileToWrite(key, params.qqq_file);
  checkFileToWrite(key, params.qqbar_file);
  RecordFileWriter qqq_file(file_xml, params.qqq_file, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL,
                            std::string(), RecordFileWriter::endsJob(key, params.qqq_file));
  // Both files are open at once: a second name of the first file (compared
  // now that it exists) would destroy it.
  if (sameFile(params.qqq_file, params.qqbar_file))
    ZAM::fatal(key, ": qqq_file and qqbar_file are the same file ", params.qqq_file);
  RecordFileWriter qqbar_file(file_xml, params.qqbar_file, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL,
                              std::string(), RecordFileWriter::endsJob(key, params.qqbar_file));

  std::vector<const ZAM::LatticePropagator*> point;
  for (const NucNucProp& p : props) point.push_back(p.field);
  if (params.param.Pt_snk)
    writeSinkBlocks(point, phases, ref.t0, ref.bc_spec, "POINT", qqq_file, qqbar_file);

  if (params.param.Sl_snk) {
    std::vector<ZAM::LatticePropagator> smeared;
    smeared.reserve(props.size());
    for (const NucNucProp& p : props) {
      // Smearing works in place, so it is given a copy; the field in the map stays unsmeared for
      // later measurements.
      smeared.push_back(*p.field);
      sink_smear2(u, smeared.back(), params.param.wvf_kind, params.param.wvf_param[0],
                  params.param.wvfIntPar[0], ref.j_decay);
    }
    // The addresses are taken after the last push_back, when smeared no longer grows and its
    // elements stay put.
    std::vector<const ZAM::LatticePropagator*> shell;
    for (const ZAM::LatticePropagator& s : smeared) shell.push_back(&s);
    writeSinkBlocks(shell, phases, ref.t0, ref.bc_spec, "SHELL", qqq_file, qqbar_file);
  }

  // Closed only after both sink kinds, since POINT and SHELL records share the files. With both
  // switches off the files get no block records.
  qqq_file.close();
  qqbar_file.close();
}

}  // namespace Veltra
