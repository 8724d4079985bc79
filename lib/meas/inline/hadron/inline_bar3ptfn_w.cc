// The BAR3PTFN measurement (see inline_bar3ptfn_w.h).
#include "meas/inline/hadron/inline_bar3ptfn_w.h"

#include "core/named_objmap.h"
#include "init/run_files.h"
#include "io/qprop_io.h"
#include "io/seqprop_io.h"
#include "meas/hadron/formfac_w.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineBar3ptfnEnv {
// Computes form factors from one forward propagator and a list of sequential propagators, all
// fetched by id from the named object map. The forward propagator is read and checked once, since
// its source position sets the phases for each sequential propagator. Each pass of the loop writes
// a summary to the XML and fills one slot of a record held in memory. That record goes to the
// binary file in a single write after the loop.
const std::string name = "BAR3PTFN";
bool registerAll() { return registerMeasurement<InlineBar3ptfn>(name); }
}  // namespace InlineBar3ptfnEnv

const RecordLayout<InlineBar3ptfnParams::SeqProp_t>& InlineBar3ptfnParams::SeqProp_t::layout() {
  using S = SeqProp_t;
  // The range check belongs to the member declared just before it, gamma_insertion: 0..15 numbers
  // the sixteen products of the four Dirac matrices, so compute can pass the value on without
  // testing it again.
  static const RecordLayout<S> l = RecordLayout<S>("InlineBar3ptfnParams::SeqProp_t")
                                       .member("seqprop_id", &S::seqprop_id)
                                       .member("gamma_insertion", &S::gamma_insertion)
                                       .check(checks::inRange(0, 15));
  return l;
}

const RecordLayout<InlineBar3ptfnParams::NamedObject_t>&
InlineBar3ptfnParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  static const RecordLayout<N> l = RecordLayout<N>("InlineBar3ptfnParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("prop_id", &N::prop_id)
                                       .member("seqprops", &N::seqprops)
                                       .member("bar3ptfn_file", &N::bar3ptfn_file);
  return l;
}

const RecordLayout<InlineBar3ptfnParams>& InlineBar3ptfnParams::layout() {
  static const RecordLayout<InlineBar3ptfnParams> l =
      measurementParamsLayout<InlineBar3ptfnParams>("InlineBar3ptfnParams");
  return l;
}

const MeasurementShape& InlineBar3ptfn::shape() {
  static const MeasurementShape s = MeasurementShape::of(InlineBar3ptfnEnv::name, "bar3ptfn")
                                        .readPrefix("InlineBar3ptfnParams: ")
                                        .openAtFirstWrite();
  return s;
}

namespace {

// These words follow the measurement key in the message: the first for an object of the wrong
// type, the second ahead of the text of another failure.
const GuardWords kForwardWords = {": caught dynamic cast error", ": error message: "};

// The field stored under id with its file and record XML.
void fetchProp(const std::string& id, ZAM::LatticePropagator& field, ZAM::XMLReader& file_xml,
               ZAM::XMLReader& record_xml) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  // The field is fetched before the headers, so a failure in getData leaves both XML readers
  // untouched. Callers run this inside run.guarded, which turns the exception into the job's error
  // message.
  field = map.getData<ZAM::LatticePropagator>(id);
  map.get(id).getFileXML(file_xml);
  map.get(id).getRecordXML(record_xml);
}

}  // namespace

void InlineBar3ptfn::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  const InlineBar3ptfnParams::NamedObject_t& named = params.named_obj;
  const int j_decay = params.param.j_decay;
  // The output name is tested first, so a refused name ends the job before the gauge field is
  // fetched or a form factor is computed.
  checkFileToWrite(key, named.bar3ptfn_file);

  const MeasurementRun::GaugeField& u = run.gaugeField(named.gauge_id);
  ZAM::XMLWriter& xml = run.xml();
  ZARIR::cout << key << ": Baryon form factors for Wilson fermions" << std::endl;
  run.writeHead(kBar3ptfnOutVersion);

  // The forward propagator and its headers.
  ZARIR::cout << "Attempt to parse forward propagator" << std::endl;
  // Declared outside the guarded block because the loop below needs the field, its source header
  // and the source site for each sequential propagator.
  ZAM::LatticePropagator Q;
  PropSourceConst_t source_header;
  ZAM::multi1d<int> t_srce;
  run.guarded(kForwardWords, [&] {
    ZAM::XMLReader file_xml, record_xml;
    fetchProp(named.prop_id, Q, file_xml, record_xml);
    VeltraProp_t prop_header;
    // Reading ForwardProp makes a record without that header fail here; the rest of the run works
    // from source_header and t_srce.
    read(record_xml, "/Propagator/ForwardProp", prop_header);
    read(record_xml, "/Propagator/PropSource", source_header);
    t_srce = source_header.getTSrce();
    ZAM::write(xml, "Propagator_file_info", file_xml);
    ZAM::write(xml, "Propagator_record_info", record_xml);
  });
  ZARIR::cout << "Forward propagator successfully parsed" << std::endl;

  const int t_source = source_header.t_source;
  const int nt = ZAM::Layout::lattSize()[j_decay];
  // The time extent is taken along j_decay from this measurement's parameters, not from the
  // propagator header. With nt = 64, t_source 63 passes and 64 ends the job with "outside 0..63".
  if (t_source < 0 || t_source >= nt)
    ZAM::fatal(key, ": t_source = ", t_source, " of the forward propagator is outside 0..",
               nt - 1);

  writeTimeSliceNorms(xml, "Forward_prop_correlator", "forward_prop_corr", Q, j_decay);

  Bar3ptfn_t bar3pt;
  bar3pt.param = params.param;
  // A reference into bar3pt, so filling sources fills the record that is written at the end.
  ZAM::multi1d<FormFac_sequential_source_t>& sources = bar3pt.bar.sequential_sources;
  // Sized before the loop because each pass assigns to sources[c] by index. With no seqprops the
  // loop is skipped, and the file still gets the parameters with an empty source list.
  sources.resize(named.seqprops.size());

  ZAM::push(xml, "Wilson_3Pt_fn_measurements");
  ZAM::push(xml, "Sequential_source");
  for (int c = 0; c < named.seqprops.size(); ++c) {
    const InlineBar3ptfnParams::SeqProp_t& entry = named.seqprops[c];
    ZAM::push(xml, "elem");
    ZAM::write(xml, "seq_src_ctr", c);

    ZARIR::cout << "Attempt to parse sequential propagator" << std::endl;
    ZAM::LatticePropagator S;
    SeqSource_t seq_header;
    run.guarded(kMapCallWords, [&] {
      ZAM::XMLReader file_xml, record_xml;
      fetchProp(entry.seqprop_id, S, file_xml, record_xml);
      read(record_xml, "/SequentialProp/SeqSource", seq_header);
      ZAM::write(xml, "SequentialProp_file_info", file_xml);
      ZAM::write(xml, "SequentialProp_record_info", record_xml);
    });
    ZARIR::cout << "Sequential propagator successfully parsed" << std::endl;

    writeTimeSliceNorms(xml, "Backward_prop_correlator", "backward_prop_corr", S, j_decay);

    // This refers to a string inside seq_header, so it is valid only for the current pass of the
    // loop.
    const std::string& seqsrc_type = seq_header.seqsrc.id;
    ZARIR::cout << "Seqsource name = " << seqsrc_type << std::endl;
    ZAM::write(xml, "hadron_type", std::string("HADRON"));
    ZAM::write(xml, "seqsrc_type", seqsrc_type);
    ZAM::write(xml, "t_source", t_source);
    ZAM::write(xml, "t_sink", seq_header.t_sink);
    ZAM::write(xml, "sink_mom", seq_header.sink_mom);
    ZAM::write(xml, "gamma_insertion", entry.gamma_insertion);

    // The same values that went to the XML are stored again here, because the binary file has to
    // carry them without the XML beside it.
    FormFac_sequential_source_t& source = sources[c];
    source.seqsrc_type = seqsrc_type;
    source.t_source = t_source;
    source.t_sink = seq_header.t_sink;
    source.sink_mom = seq_header.sink_mom;
    source.gamma_insertion = entry.gamma_insertion;

    // The momentum comes from the stored record, not from the checked input, so its length is
    // tested before it is used as a three-component offset.
    if (seq_header.sink_mom.size() != 3)
      ZAM::fatal(key, ": the sink momentum of ", entry.seqprop_id, " has ",
                 seq_header.sink_mom.size(), " components, not 3");
    // The momentum list is centred on this propagator's sink_mom, so the phases are rebuilt on
    // each pass. For mom2_max = 1, q is zero or one unit either way along an axis, seven in all;
    // with sink_mom (1,0,0) the list runs from (0,0,0) to (2,0,0) along the first axis.
    const SftMom phases(params.param.mom2_max, t_srce, seq_header.sink_mom, false, j_decay);
    FormFac(source.form_factors, u, Q, S, entry.gamma_insertion, phases, t_source);
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
  ZAM::pop(xml);

  // The file is opened only now, when each slot of sources is filled; a fatal error in the loop
  // therefore never leaves a partly written one behind.
  ZAM::BinaryWriter bin(named.bar3ptfn_file);
  write(bin, bar3pt);
  bin.close();
}

}  // namespace Veltra
