// NONE quark smearing (see no_quark_smearing.h).
#include "meas/smear/no_quark_smearing.h"

#include "zam_xmlio.h"

namespace Veltra {

namespace NoQuarkSmearingEnv {

VELTRA_FIELD_KIND(QuarkSmearing, TheQuarkSmearingFactory, QuarkSmear, "NONE")

Params::Params(ZAM::XMLReader&, const std::string&) {}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "wvf_kind", name);
  ZAM::pop(xml);
}

}  // namespace NoQuarkSmearingEnv

}  // namespace Veltra
