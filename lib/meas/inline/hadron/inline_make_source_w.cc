// The MAKE_SOURCE and MAKE_SOURCE_FERM measurements (see
// inline_make_source_w.h): one run for both, on the field type of the
// source.
#include "meas/inline/hadron/inline_make_source_w.h"

#include <ostream>
#include <sstream>

#include "handle.h"
#include "meas/glue/mesplq.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/io/named_obj_values.h"
#include "meas/sources/source_const_aggregate.h"
#include "meas/sources/source_construction.h"
#include "named_objmap.h"
#include "util/info/proginfo.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineMakeSourceEnv {
namespace {
bool registered = false;
}
const std::string name = "MAKE_SOURCE";
bool registerAll() {
  return registerMeasurement<InlineMakeSource, InlineMakeSourceParams>(
      registered, name, {QuarkSourceConstructionEnv::registerAll});
}
}  // namespace InlineMakeSourceEnv

namespace InlineMakeSourceFermEnv {
namespace {
bool registered = false;
}
const std::string name = "MAKE_SOURCE_FERM";
bool registerAll() {
  return registerMeasurement<InlineMakeSourceFerm, InlineMakeSourceFermParams>(
      registered, name, {QuarkSourceConstructionEnv::registerAll});
}
}  // namespace InlineMakeSourceFermEnv

void read(ZAM::XMLReader& xml, const std::string& path, MakeSourceMeasParams::NamedObject_t& n) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "gauge_id", n.gauge_id);
  ZAM::read(top, "source_id", n.source_id);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const MakeSourceMeasParams::NamedObject_t& n) {
  ZAM::push(xml, path);
  ZAM::write(xml, "gauge_id", n.gauge_id);
  ZAM::write(xml, "source_id", n.source_id);
  ZAM::pop(xml);
}

MakeSourceMeasParams::MakeSourceMeasParams(ZAM::XMLReader& xml_in, const std::string& path,
                                           const char* record) {
  readEntry(std::string(record) + ": ", [&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    read(paramtop, "Param", param);
    read(paramtop, "NamedObject", named_obj);
    if (paramtop.count("xml_file") > 0) ZAM::read(paramtop, "xml_file", xml_file);
  });
}

void MakeSourceMeasParams::writeInput(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  Veltra::write(xml, "Param", param);
  Veltra::write(xml, "NamedObject", named_obj);
  ZAM::pop(xml);
}

InlineMakeSourceParams::InlineMakeSourceParams(ZAM::XMLReader& xml_in, const std::string& path)
    : MakeSourceMeasParams(xml_in, path, "InlineMakeSourceParams") {}

InlineMakeSourceFermParams::InlineMakeSourceFermParams(ZAM::XMLReader& xml_in,
                                                       const std::string& path)
    : MakeSourceMeasParams(xml_in, path, "InlineMakeSourceFermParams") {}

void read(ZAM::XMLReader& xml, const std::string& path, InlineMakeSourceFermParams& p) {
  const InlineMakeSourceFermParams made(xml, path);
  p = made;
}

void write(ZAM::XMLWriter& xml, const std::string& path, const InlineMakeSourceFermParams& p) {
  p.writeInput(xml, path);
}

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

// The measurement's work, writing its block into xml_out.
template <class Field>
void makeSource(const std::string& key, const MakeSourceMeasParams& params,
                unsigned long update_no, ZAM::XMLWriter& xml_out) {
  MeasurementTimer timer;

  ZAM::XMLBufferWriter gauge_xml;
  const GaugeField& u = storedGaugeField(key, params.named_obj.gauge_id, gauge_xml);

  // The seed before anything draws for the source: a random source is
  // remade by setting the generator to it.
  ZAM::Seed seed;
  ZAM::RNG::savern(seed);

  ZAM::push(xml_out, "make_source");
  ZAM::write(xml_out, "update_no", update_no);
  ZARIR::cout << key << ": propagator source constructor" << std::endl;
  proginfo(xml_out);
  ZAM::write(xml_out, "RNG", seed);
  params.writeInput(xml_out, "Input");
  ZAM::write(xml_out, "Config_info", gauge_xml);
  MesPlq(xml_out, "Observables", u);

  Field source;
  guardedStep(key, ": caught dynamic cast error", ": Caught Exception creating source: ", [&] {
    std::istringstream is(params.param.source.xml);
    ZAM::XMLReader srctop(is);
    ZARIR::cout << "Source = " << params.param.source.id << std::endl;
    Handle<QuarkSourceConstruction<Field>> construction(
        TheQuarkSourceConstructionFactory<Field>::Instance().createObject(
            params.param.source.id, srctop, params.param.source.path));
    source = (*construction)(u);
  });

  writeTimeSliceNorms(xml_out, "Source_correlator", "source_corr", source, 3);

  guardedStep(key, ": dynamic cast error", ": error message: ", [&] {
    ZARIR::cout << "Attempt to update source" << std::endl;
    ZAM::XMLBufferWriter file_xml;
    idFileXML(file_xml, "make_source");
    ZAM::XMLBufferWriter record_xml;
    ZAM::push(record_xml, "MakeSource");
    write(record_xml, "PropSource", params.param);
    ZAM::write(record_xml, "RNG", seed);
    ZAM::write(record_xml, "Config_info", gauge_xml);
    ZAM::pop(record_xml);

    const std::string& id = params.named_obj.source_id;
    createObject<Field>(id, source, file_xml, record_xml);
    ZARIR::cout << "Source successfully update" << std::endl;
  });

  ZAM::pop(xml_out);
  timer.finish(key, xml_out);
}

template <class Field>
void makeSourceInOwnFile(const std::string& key, const MakeSourceMeasParams& params,
                         unsigned long update_no, ZAM::XMLWriter& xml_out) {
  inOwnXMLFile("make_source", params.xml_file, update_no, xml_out,
               [&](ZAM::XMLWriter& xml) { makeSource<Field>(key, params, update_no, xml); });
}

}  // namespace

void InlineMakeSource::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  makeSourceInOwnFile<ZAM::LatticePropagator>(InlineMakeSourceEnv::name, params, update_no,
                                              xml_out);
}

void InlineMakeSourceFerm::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  makeSourceInOwnFile<ZAM::LatticeFermion>(InlineMakeSourceFermEnv::name, params, update_no,
                                           xml_out);
}

}  // namespace Veltra
