// Gauge states of the gauge measurements (see glue_gauge_state.h).
#include "meas/inline/glue/glue_gauge_state.h"

#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "meas/inline/measurement_frame.h"
#include "objfactory.h"
#include "singleton.h"
#include "typelist.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace GlueGaugeStateEnv {

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

// A state creator: turns a gauge field into the links a measurement sees.
class GaugeStateMaker {
 public:
  virtual ~GaugeStateMaker() {}
  virtual void links(const GaugeField& u, GaugeField& out) const = 0;
};

// The periodic state: the links as they are.
class PeriodicGaugeStateMaker : public GaugeStateMaker {
 public:
  void links(const GaugeField& u, GaugeField& out) const override {
    out.resize(u.size());
    for (int mu = 0; mu < u.size(); ++mu) out[mu] = u[mu];
  }
};

GaugeStateMaker* createPeriodic(ZAM::XMLReader&, const std::string&) {
  return new PeriodicGaugeStateMaker();
}

typedef SingletonHolder<
    ObjectFactory<GaugeStateMaker, std::string,
                  MakeTypelist<ZAM::XMLReader&, const std::string&>::Result,
                  GaugeStateMaker* (*)(ZAM::XMLReader&, const std::string&), StringFactoryError>>
    TheGaugeStateFactory;

const char periodic_name[] = "PERIODIC_GAUGE_STATE";
bool registered = false;

}  // namespace

bool registerAll() {
  if (registered) return true;
  const bool success = TheGaugeStateFactory::Instance().registerObject(periodic_name, createPeriodic);
  registered = true;
  return success;
}

GroupXML_t nullXMLGroup() {
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "GaugeState");
  ZAM::write(xml, "Name", std::string(periodic_name));
  ZAM::pop(xml);
  GroupXML_t group;
  group.xml = xml.printCurrentContext();
  group.id = periodic_name;
  group.path = "GaugeState";
  return group;
}

GroupXML_t readGaugeStateGroup(ZAM::XMLReader& param) {
  if (param.count("GaugeState") != 0) return readXMLGroup(param, "GaugeState", "Name");
  return nullXMLGroup();
}

void applyGaugeState(const GroupXML_t& group, const GaugeField& u, GaugeField& links) {
  std::istringstream is(group.xml);
  ZAM::XMLReader reader(is);
  std::unique_ptr<GaugeStateMaker> maker(
      TheGaugeStateFactory::Instance().createObject(group.id, reader, group.path));
  maker->links(u, links);
}

}  // namespace GlueGaugeStateEnv

GaugeStateMeasParams::GaugeStateMeasParams(const std::string& default_id) : frequency(0) {
  param.cgs = GlueGaugeStateEnv::nullXMLGroup();
  named_obj.gauge_id = default_id;
}

GaugeStateMeasParams::GaugeStateMeasParams(ZAM::XMLReader& xml_in, const std::string& path,
                                           const std::string& version_prefix) {
  readEntry([&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    ZAM::XMLReader top(paramtop, "Param");
    readVersion(top, version_prefix, {2});
    param.cgs = GlueGaugeStateEnv::readGaugeStateGroup(top);
    ZAM::XMLReader objtop(paramtop, "NamedObject");
    ZAM::read(objtop, "gauge_id", named_obj.gauge_id);
  });
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const GaugeStateMeasParams::Param_t& param) {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", int(2));
  xml.writeXML(param.cgs.xml);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const GaugeStateMeasParams::NamedObject_t& input) {
  ZAM::push(xml, path);
  ZAM::write(xml, "gauge_id", input.gauge_id);
  ZAM::pop(xml);
}

}  // namespace Veltra
