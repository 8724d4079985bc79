// NONE displacement (see no_quark_displacement.h).
#include "meas/smear/no_quark_displacement.h"

#include "zam_xmlio.h"

namespace Veltra {

namespace NoQuarkDisplacementEnv {

VELTRA_FIELD_KIND(QuarkDisplacement, TheQuarkDisplacementFactory, QuarkDisplace, "NONE")

Params::Params(ZAM::XMLReader&, const std::string&) {}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "DisplacementType", name);
  ZAM::pop(xml);
}

}  // namespace NoQuarkDisplacementEnv

}  // namespace Veltra
