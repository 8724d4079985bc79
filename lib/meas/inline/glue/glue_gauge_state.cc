// Gauge states of the gauge measurements (see glue_gauge_state.h).
#include "meas/inline/glue/glue_gauge_state.h"

#include <memory>
#include <ostream>
#include <sstream>
#include <string>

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

void applyGaugeState(const GroupXML_t& group, const GaugeField& u, GaugeField& links) {
  std::istringstream is(group.xml);
  ZAM::XMLReader reader(is);
  std::unique_ptr<GaugeStateMaker> maker(
      TheGaugeStateFactory::Instance().createObject(group.id, reader, group.path));
  maker->links(u, links);
}

unsigned long readFrequency(ZAM::XMLReader& xml) {
  unsigned long frequency = 1;
  if (xml.count("Frequency") == 1) ZAM::read(xml, "Frequency", frequency);
  return frequency;
}

void readParam(ZAM::XMLReader& xml, const std::string& path, const std::string& record_name,
               GroupXML_t& cgs) {
  ZAM::XMLReader paramtop(xml, path);
  int version = 0;
  ZAM::read(paramtop, "version", version);
  if (version != 2) {
    ZAM::fatal(record_name, ": ", version, " unsupported.");
  }
  if (paramtop.count("GaugeState") != 0)
    cgs = readXMLGroup(paramtop, "GaugeState", "Name");
  else
    cgs = nullXMLGroup();
}

}  // namespace GlueGaugeStateEnv

}  // namespace Veltra
