// The default gauge field in the named-object map (see
// default_gauge_field.h).
#include "meas/inline/io/default_gauge_field.h"

#include <utility>

#include "core/named_objmap.h"
#include "meas/inline/io/named_gauge_field.h"
#include "meas/inline/io/named_obj_frame.h"
#include "meas/inline/io/named_obj_values.h"
#include "meas/inline/measurement_frame.h"
#include "zam_init.h"

namespace Veltra {

namespace InlineDefaultGaugeField {

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

const std::string private_id = "default_gauge_field";
bool initP = false;

// A map step of `who`: its failures end the job with the named-object
// words after who.
template <class Step>
void mapStep(const char* who, Step&& step) {
  guardedStep(who, kNamedObjWords.cast, kNamedObjWords.text, std::forward<Step>(step));
}

}  // namespace

std::string getId() { return private_id; }

void set(const GaugeField& u, ZAM::XMLBufferWriter& record_xml) {
  if (initP) ZAM::fatal("set", ": gauge field already initialized");
  mapStep("set", [&] { storeGaugeField(private_id, u, record_xml); });
  initP = true;
}

void get(GaugeField& u, ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml) {
  if (!initP) ZAM::fatal("get", ": gauge field not initialized");
  mapStep("get", [&] { copyValue(u, fetchObject<GaugeField>(private_id, file_xml, record_xml)); });
}

void reset() {
  if (initP) {
    mapStep("reset", [] {
      NamedObjectMap& map = TheNamedObjMap::Instance();
      if (map.check(private_id)) map.erase(private_id);
    });
  }
  initP = false;
}

}  // namespace InlineDefaultGaugeField

}  // namespace Veltra
