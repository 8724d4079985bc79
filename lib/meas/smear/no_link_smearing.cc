// NONE (see no_link_smearing.h).
#include "meas/smear/no_link_smearing.h"

#include "zam_xmlio.h"

namespace Veltra {

namespace NoLinkSmearingEnv {

namespace {
bool registered = false;
}

const std::string name = "NONE";

bool registerAll() { return registerLinkSmearing(registered, name, createSource); }

LinkSmearing* createSource(ZAM::XMLReader&, const std::string&) { return new LinkSmear(Params()); }

Params::Params(ZAM::XMLReader&, const std::string&) {}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", int(1));
  ZAM::write(xml, "LinkSmearingType", name);
  ZAM::pop(xml);
}

void read(ZAM::XMLReader& xml, const std::string& path, Params& param) {
  param = Params(xml, path);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param) {
  param.writeXML(xml, path);
}

void LinkSmear::operator()(ZAM::multi1d<ZAM::LatticeColorMatrix>&) const {}

}  // namespace NoLinkSmearingEnv

}  // namespace Veltra
