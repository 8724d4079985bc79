// The SINK_SMEAR measurement (see inline_sink_smear_w.h).
#include "meas/inline/hadron/inline_sink_smear_w.h"

#include <ostream>
#include <sstream>

#include "handle.h"
#include "meas/glue/mesplq.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/io/named_obj_values.h"
#include "meas/sinks/sink_smearing_aggregate.h"
#include "meas/smear/quark_source_sink.h"
#include "named_objmap.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineSinkSmearEnv {
namespace {
bool registered = false;
}
const std::string name = "SINK_SMEAR";
bool registerAll() {
  return registerMeasurement<InlineSinkSmear, InlineSinkSmearParams>(
      registered, name, {QuarkSinkSmearingEnv::registerAll});
}
}  // namespace InlineSinkSmearEnv

void read(ZAM::XMLReader& xml, const std::string& path, InlineSinkSmearParams::NamedObject_t& n) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "gauge_id", n.gauge_id);
  ZAM::read(top, "prop_id", n.prop_id);
  ZAM::read(top, "smeared_prop_id", n.smeared_prop_id);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineSinkSmearParams::NamedObject_t& n) {
  ZAM::push(xml, path);
  ZAM::write(xml, "gauge_id", n.gauge_id);
  ZAM::write(xml, "prop_id", n.prop_id);
  ZAM::write(xml, "smeared_prop_id", n.smeared_prop_id);
  ZAM::pop(xml);
}

InlineSinkSmearParams::InlineSinkSmearParams(ZAM::XMLReader& xml_in, const std::string& path) {
  readEntry("InlineSinkSmearParams: ", [&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    read(paramtop, "Param", param);
    read(paramtop, "NamedObject", named_obj);
  });
}

void InlineSinkSmearParams::write(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  Veltra::write(xml, "Param", param);
  Veltra::write(xml, "NamedObject", named_obj);
  ZAM::pop(xml);
}

void InlineSinkSmear::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  const std::string& key = InlineSinkSmearEnv::name;
  MeasurementTimer timer;
  NamedObjectMap& map = TheNamedObjMap::Instance();

  ZAM::XMLBufferWriter gauge_xml;
  const GaugeField& u = storedGaugeField(key, params.named_obj.gauge_id, gauge_xml);

  ZAM::push(xml_out, "sink_smear");
  ZAM::write(xml_out, "update_no", update_no);
  ZARIR::cout << key << ": Sink smearing for propagators" << std::endl;
  params.write(xml_out, "Input");
  ZAM::write(xml_out, "Config_info", gauge_xml);
  MesPlq(xml_out, "Observables", u);

  ZAM::LatticePropagator quark_propagator;
  VeltraProp_t prop_header;
  PropSourceConst_t source_header;
  ZARIR::cout << "Attempt to read forward propagator" << std::endl;
  int j_decay = -1;
  guardedStep(key, ": caught dynamic cast error", ": error extracting prop_header: ", [&] {
    quark_propagator = map.getData<ZAM::LatticePropagator>(params.named_obj.prop_id);
    ZAM::XMLReader prop_file_xml, prop_record_xml;
    map.get(params.named_obj.prop_id).getFileXML(prop_file_xml);
    map.get(params.named_obj.prop_id).getRecordXML(prop_record_xml);
    read(prop_record_xml, "/Propagator/ForwardProp", prop_header);
    read(prop_record_xml, "/Propagator/PropSource", source_header);
    // The decay direction chooses the time slices: it must be a direction.
    j_decay = checkedDecayDir(source_header.j_decay);
  });

  writeTimeSliceNorms(xml_out, "Forward_prop_correlator", "forward_prop_corr", quark_propagator,
                      j_decay);

  guardedStep(key, ": caught dynamic cast error", ": Caught Exception creating sink: ", [&] {
    ZARIR::cout << "Sink_xml = " << params.param.sink.xml << std::endl;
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

  writeTimeSliceNorms(xml_out, "SinkSmearedProp_correlator", "sink_smeared_prop_corr",
                      quark_propagator, j_decay);

  guardedStep(key, ": dynamic cast error", ": error message: ", [&] {
    ZAM::XMLBufferWriter file_xml;
    idFileXML(file_xml, "sink_smear");
    ZAM::XMLBufferWriter record_xml;
    ZAM::push(record_xml, "SinkSmear");
    write(record_xml, "PropSink", params.param);
    write(record_xml, "ForwardProp", prop_header);
    write(record_xml, "PropSource", source_header);
    ZAM::write(record_xml, "Config_info", gauge_xml);
    ZAM::pop(record_xml);

    const std::string& id = params.named_obj.smeared_prop_id;
    createObject<ZAM::LatticePropagator>(id, quark_propagator, file_xml, record_xml);
    ZARIR::cout << "Sink successfully updated" << std::endl;
  });

  ZAM::pop(xml_out);
  timer.finish(key, xml_out);
}

}  // namespace Veltra
