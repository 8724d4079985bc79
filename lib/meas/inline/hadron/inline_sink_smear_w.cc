// The SINK_SMEAR measurement (see inline_sink_smear_w.h).
#include "meas/inline/hadron/inline_sink_smear_w.h"

#include <ostream>
#include <sstream>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/io/named_obj_values.h"
#include "meas/sinks/sink_smearing_aggregate.h"
#include "meas/smear/quark_source_sink.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineSinkSmearEnv {
const std::string name = "SINK_SMEAR";
bool registerAll() {
  // compute asks ThePropSourceSinkFactory for a smearing by its key, so the smearings are
  // registered together with the measurement.
  return registerMeasurement<InlineSinkSmear>(name, {QuarkSinkSmearingEnv::registerAll});
}
}  // namespace InlineSinkSmearEnv

const RecordLayout<InlineSinkSmearParams::NamedObject_t>&
InlineSinkSmearParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  // The object id check comes after smeared_prop_id, the one name here under which something new
  // is stored; the other two must name objects that already exist.
  static const RecordLayout<N> l = RecordLayout<N>("InlineSinkSmearParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("prop_id", &N::prop_id)
                                       .member("smeared_prop_id", &N::smeared_prop_id)
                                       .check(checks::objectId());
  return l;
}

const RecordLayout<InlineSinkSmearParams>& InlineSinkSmearParams::layout() {
  using P = InlineSinkSmearParams;
  // The sink's j_decay from the input goes into every header written from
  // it: a direction, checked here (headers read back from stored objects
  // are checked where their direction is taken).
  static const RecordLayout<P> l = measurementParamsLayout<P>("InlineSinkSmearParams")
                                       .finally([](P& p) { requireDecayDirection(p.param); });
  return l;
}

const MeasurementShape& InlineSinkSmear::shape() {
  static const MeasurementShape s =
      propMeasShape(InlineSinkSmearEnv::name, "sink_smear", "InlineSinkSmearParams", false);
  return s;
}

// A single working field carries the run: it is loaded from prop_id, measured, smeared in place,
// measured again and stored under the new id. The headers read at the start pass unchanged into
// both the output and the new record, so the smeared copy can be traced back to its source and its
// solve.
void InlineSinkSmear::compute(MeasurementRun& run) {
  ZAM::XMLWriter& xml_out = run.xml();
  NamedObjectMap& map = TheNamedObjMap::Instance();

  const MeasurementRun::GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << run.key() << ": Sink smearing for propagators" << std::endl;
  run.writeInput();
  run.writeConfigInfo();
  run.writeObservables();

  // Declared outside the guards because the loading, smearing and storing steps share them. A
  // guard that fails ends the job, so later steps never see them half filled.
  ZAM::LatticePropagator quark_propagator;
  VeltraProp_t prop_header;
  PropSourceConst_t source_header;
  ZARIR::cout << "Attempt to read forward propagator" << std::endl;
  int j_decay = -1;
  run.guarded({": caught dynamic cast error", ": error extracting prop_header: "}, [&] {
    // This assignment makes the working copy; the smearing acts on that, and the object under
    // prop_id keeps its values.
    quark_propagator = map.getData<ZAM::LatticePropagator>(params.named_obj.prop_id);
    ZAM::XMLReader prop_file_xml, prop_record_xml;
    map.get(params.named_obj.prop_id).getFileXML(prop_file_xml);
    map.get(params.named_obj.prop_id).getRecordXML(prop_record_xml);
    read(prop_record_xml, "/Propagator/ForwardProp", prop_header);
    read(prop_record_xml, "/Propagator/PropSource", source_header);
    // The decay direction chooses the time slices: it must be a direction.
    j_decay = checkedDecayDir(source_header.j_decay);
  });

  // Must run before the smearing, which overwrites quark_propagator; afterwards the unsmeared
  // values would no longer be in this variable.
  writeTimeSliceNorms(xml_out, "Forward_prop_correlator", "forward_prop_corr", quark_propagator,
                      j_decay);

  run.guarded({": caught dynamic cast error", ": Caught Exception creating sink: "}, [&] {
    ZARIR::cout << "Sink_xml = " << params.param.sink.xml << std::endl;
    // The Sink group was kept as text when the input was read. It is parsed again here so that the
    // smearing chosen by sink.id can read its own parameters at sink.path.
    std::istringstream is(params.param.sink.xml);
    ZAM::XMLReader sinktop(is);
    ZARIR::cout << "Sink = " << params.param.sink.id << std::endl;
    Handle<QuarkSourceSink<ZAM::LatticePropagator>> sink_smearing(
        ThePropSourceSinkFactory::Instance().createObject(params.param.sink.id, sinktop,
                                                          params.param.sink.path, u));
    (*sink_smearing)(quark_propagator);
  });

  write(xml_out, "PropSource", source_header);
  write(xml_out, "ForwardProp", prop_header);
  write(xml_out, "PropSink", params.param);

  // Uses the source header's j_decay again, not the one in the sink header, so both correlators
  // run over the same slices and can be compared one by one.
  writeTimeSliceNorms(xml_out, "SinkSmearedProp_correlator", "sink_smeared_prop_corr",
                      quark_propagator, j_decay);

  run.guarded({": dynamic cast error", ": error message: "}, [&] {
    ZAM::XMLBufferWriter file_xml;
    idFileXML(file_xml, "sink_smear");
    ZAM::XMLBufferWriter record_xml;
    // The root is SinkSmear and not Propagator, which sets smeared objects apart: SEQSOURCE, and
    // this measurement too, read /Propagator/ForwardProp and so refuse the result as an input
    // propagator.
    ZAM::push(record_xml, "SinkSmear");
    write(record_xml, "PropSink", params.param);
    write(record_xml, "ForwardProp", prop_header);
    write(record_xml, "PropSource", source_header);
    ZAM::write(record_xml, "Config_info", run.gaugeXML());
    ZAM::pop(record_xml);

    // The id must be new. Since prop_id is still stored, giving the same name for both ends in the
    // error of this guard instead of replacing the original.
    createObject<ZAM::LatticePropagator>(params.named_obj.smeared_prop_id, quark_propagator,
                                         file_xml, record_xml);
    ZARIR::cout << "Sink successfully updated" << std::endl;
  });
}

}  // namespace Veltra
