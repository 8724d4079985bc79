// The SEQSOURCE measurement (see inline_seqsource_w.h).
#include "meas/inline/hadron/inline_seqsource_w.h"

#include <ostream>
#include <sstream>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "meas/hadron/hadron_seqsource.h"
#include "meas/hadron/hadron_seqsource_aggregate.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/io/named_obj_values.h"
#include "meas/smear/quark_source_sink.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineSeqSourceEnv {
const std::string name = "SEQSOURCE";
bool registerAll() {
  // The sequential sources are registered along with the key because compute looks its kind up by
  // name in TheHadronSeqSourceFactory; without them the lookup of seqsrc.id would find none of
  // these kinds.
  return registerMeasurement<InlineSeqSource>(name, {HadronSeqSourceEnv::registerAll});
}
}  // namespace InlineSeqSourceEnv

const RecordLayout<InlineSeqSourceParams::NamedObject_t>&
InlineSeqSourceParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  static const RecordLayout<N> l = RecordLayout<N>("InlineSeqSourceParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("prop_ids", &N::prop_ids)
                                       .member("seqsource_id", &N::seqsource_id)
                                       .check(checks::objectId());
  return l;
}

const RecordLayout<InlineSeqSourceParams>& InlineSeqSourceParams::layout() {
  using P = InlineSeqSourceParams;
  // Both decay directions are tested while the input is read. t_sink is not tested here, since its
  // upper limit depends on the first propagator's decay direction, which is known only in compute.
  static const RecordLayout<P> l = RecordLayout<P>("InlineSeqSourceParams")
                                       .member("Param", &P::param)
                                       .check(decayDirectionOf<SeqSource_t>())
                                       .member("PropSink", &P::sink_header)
                                       .check(decayDirectionOf<PropSinkSmear_t>())
                                       .member("NamedObject", &P::named_obj);
  return l;
}

const MeasurementShape& InlineSeqSource::shape() {
  static const MeasurementShape s =
      propMeasShape(InlineSeqSourceEnv::name, "seqsource", "InlineSeqSourceParams", false);
  return s;
}

namespace {

// The group `group` holding one elem per field, each holding `name` with
// the field's time-slice norms.
void writeNormsPerField(ZAM::XMLWriter& xml, const std::string& group, const std::string& name,
                        const ZAM::multi1d<ZAM::LatticePropagator>& fields, const SftMom& phases) {
  // The i-th elem belongs to fields[i], so the groups follow the order of prop_ids: two
  // propagators give two elem groups, each with one list of norms.
  ZAM::push(xml, group);
  for (int i = 0; i < fields.size(); ++i) {
    ZAM::push(xml, "elem");
    ZAM::write(xml, name, timeSliceNorms(fields[i], phases));
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
}

}  // namespace

// Works on copies from start to end: load the propagators and their headers, write their norms,
// smear each at the sink, build the source from them, smear that source, write its norms and store
// it. The order matters because smearing overwrites the copies in place, and because the decay
// direction found while loading decides both the time slices and the range of t_sink.
void InlineSeqSource::compute(MeasurementRun& run) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  const MeasurementRun::GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZAM::XMLWriter& xml_out = run.xml();
  ZARIR::cout << run.key() << ": propagator sequential source constructor" << std::endl;
  run.writeHead(1);

  const ZAM::multi1d<std::string>& prop_ids = params.named_obj.prop_ids;
  // With no propagator the loop below would not run and j_decay would stay -1, which would then
  // reach SftMom and index the lattice size.
  if (prop_ids.size() == 0) ZAM::fatal(run.key(), ": sanity error: ");

  // Copies of the forward propagators: the stored ones stay unsmeared.
  const int n = prop_ids.size();
  ZAM::multi1d<ZAM::LatticePropagator> forward_props(n);
  ZAM::multi1d<ForwardProp_t> forward_headers(n);
  // -1 stands for not yet known; the first pass of the loop replaces it with a checked direction,
  // or the guard ends the job.
  int j_decay = -1;
  ZAM::push(xml_out, "Forward_prop_infos");
  for (int i = 0; i < n; ++i) {
    ZAM::push(xml_out, "elem");
    // One guard covers the lookup, the reading of both headers and the direction check, so a
    // failure in any of them for this id is reported with the same words.
    run.guarded(kMapCallWords, [&] {
      forward_props[i] = map.getData<ZAM::LatticePropagator>(prop_ids[i]);
      ZAM::XMLReader file_xml, record_xml;
      map.get(prop_ids[i]).getFileXML(file_xml);
      map.get(prop_ids[i]).getRecordXML(record_xml);
      // Just the propagator and source parts come from the stored record. The sink part of each
      // header is filled in later, when the smearing is applied.
      read(record_xml, "/Propagator/ForwardProp", forward_headers[i].prop_header);
      read(record_xml, "/Propagator/PropSource", forward_headers[i].source_header);
      // Every stored header's decay direction is a direction; the first one
      // chooses the time slices.
      const int dir = checkedDecayDir(forward_headers[i].source_header.j_decay);
      if (i == 0) j_decay = dir;
      ZAM::write(xml_out, "Propagator_info", record_xml);
    });
    ZAM::pop(xml_out);
  }
  ZAM::pop(xml_out);
  ZARIR::cout << "Forward propagator successfully read and parsed" << std::endl;

  // A largest squared momentum of 0 keeps zero momentum alone; the object serves here for its time
  // slices, for the propagators now and for the finished source at the end.
  const SftMom phases(0, true, j_decay);
  // This has to come before the smearing, which overwrites forward_props, for the output to show
  // the propagators as they were stored.
  writeNormsPerField(xml_out, "Forward_prop_correlators", "forward_prop_corr", forward_props,
                     phases);

  const int t_sink = params.param.t_sink;
  // Slices count from 0, so an extent of 64 along j_decay admits 0 to 63 and refuses 64. Testing
  // here stops a bad input before the smearing and the source construction are paid for.
  if (t_sink < 0 || t_sink >= ZAM::Layout::lattSize()[j_decay])
    ZAM::fatal("Sink time coordinate incorrect.\n", "t_sink = ", t_sink);

  ZAM::LatticePropagator seq_source;
  run.guarded({": caught dynamic cast error", ": Caught Exception in sink: "}, [&] {
    const GroupXML_t& sink = params.sink_header.sink;
    // The input keeps the sink group as text, so it is parsed again here; the factory gets the
    // reader together with the path at which the group sits in that text.
    std::istringstream sink_is(sink.xml);
    ZAM::XMLReader sinktop(sink_is);
    ZARIR::cout << "Sink = " << sink.id << std::endl;
    Handle<QuarkSourceSink<ZAM::LatticePropagator>> sink_smearing(
        ThePropSourceSinkFactory::Instance().createObject(sink.id, sinktop, sink.path, u));
    for (int i = 0; i < n; ++i) {
      // The header must name the sink smearing before the source is built, because both the
      // construction and the stored record take forward_headers as the description of the smeared
      // propagators.
      forward_headers[i].sink_header = params.sink_header;
      (*sink_smearing)(forward_props[i]);
    }

    const GroupXML_t& seqsrc = params.param.seqsrc;
    ZARIR::cout << "Sequential source = " << seqsrc.xml << std::endl;
    std::istringstream seq_is(seqsrc.xml);
    ZAM::XMLReader seqtop(seq_is);
    ZARIR::cout << "SeqSource = " << seqsrc.id << std::endl;
    Handle<HadronSeqSource<ZAM::LatticePropagator>> hadron_seqsource(
        TheHadronSeqSourceFactory::Instance().createObject(seqsrc.id, seqtop, seqsrc.path));

    ZAM::StopWatch swatch;
    swatch.reset();
    swatch.start();
    // forward_headers[i] describes forward_props[i], and both keep the order of prop_ids, on which
    // the kind relies to tell one quark from another.
    seq_source = (*hadron_seqsource)(u, forward_headers, forward_props);
    swatch.stop();
    ZARIR::cout << "Hadron sequential source computed: time= " << swatch.getTimeInSeconds()
                << " secs" << std::endl;

    // The stored source is smeared like the propagators it was built from.
    (*sink_smearing)(seq_source);
  });

  // Taken after the second smearing, so these norms belong to the field exactly as it is stored
  // below, on the slices used for the propagators.
  ZAM::push(xml_out, "SeqSource_correlator");
  ZAM::write(xml_out, "seqsource_corr", timeSliceNorms(seq_source, phases));
  ZAM::pop(xml_out);

  run.guarded({": dynamic cast error", ": error storing seqsource: "}, [&] {
    ZARIR::cout << "Attempt to store sequential source" << std::endl;
    ZAM::XMLBufferWriter file_xml;
    idFileXML(file_xml, "seqsource");

    SequentialSource_t record;
    record.sink_header = params.sink_header;
    record.seqsource_header = params.param;
    // By now each of these headers carries the sink part set in the smearing loop, so the record
    // holds the full history of every propagator used.
    record.forward_props = forward_headers;
    ZAM::XMLBufferWriter record_xml;
    ZAM::push(record_xml, "SequentialSource");
    write(record_xml, ".", record);
    ZAM::write(record_xml, "Config_info", run.gaugeXML());
    ZAM::pop(record_xml);

    // An id that is already in use shows up only at this point, after all the computing has been
    // done.
    createObject<ZAM::LatticePropagator>(params.named_obj.seqsource_id, seq_source, file_xml,
                                         record_xml);
    ZARIR::cout << "Sequential source successfully stored" << std::endl;
  });
}

}  // namespace Veltra
