// The default gauge field in the named-object map (see
// default_gauge_field.h).
#include "meas/inline/io/default_gauge_field.h"

#include <ostream>
#include <typeinfo>

#include "core/named_objmap.h"
#include "meas/inline/io/named_gauge_field.h"
#include "zam_init.h"
#include "zam_stdio.h"

namespace Veltra {

namespace InlineDefaultGaugeField {

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

const std::string private_id = "default_gauge_field";
bool initP = false;

// Copies a gauge field direction by direction (the target takes the
// source's length).
void copyField(GaugeField& to, const GaugeField& from) {
  to.resize(from.size());
  for (int mu = 0; mu < from.size(); ++mu) to[mu] = from[mu];
}

}  // namespace

std::string getId() { return private_id; }

void set(const GaugeField& u, ZAM::XMLBufferWriter& record_xml) {
  if (initP) ZAM::fatal("set", ": gauge field already initialized");
  try {
    storeGaugeField(private_id, u, record_xml);
  } catch (const std::bad_cast&) {
    ZAM::fatal("set", ": cast error");
  } catch (const std::string& e) {
    ZAM::fatal("set", ": error message: " + e);
  }
  initP = true;
}

void get(GaugeField& u, ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml) {
  if (!initP) ZAM::fatal("get", ": gauge field not initialized");
  try {
    NamedObjectMap& map = TheNamedObjMap::Instance();
    copyField(u, map.getData<GaugeField>(private_id));
    map.get(private_id).getFileXML(file_xml);
    map.get(private_id).getRecordXML(record_xml);
  } catch (const std::bad_cast&) {
    ZAM::fatal("get", ": cast error");
  } catch (const std::string& e) {
    ZAM::fatal("get", ": error message: " + e);
  }
}

void reset() {
  if (initP) {
    try {
      NamedObjectMap& map = TheNamedObjMap::Instance();
      if (map.check(private_id)) map.erase(private_id);
    } catch (const std::bad_cast&) {
      ZAM::fatal("reset", ": cast error");
    } catch (const std::string& e) {
      ZAM::fatal("reset", ": error message: " + e);
    }
  }
  initP = false;
}

}  // namespace InlineDefaultGaugeField

}  // namespace Veltra
