// Registration of the link smearings (see link_smearing_aggregate.h).
#include "meas/smear/link_smearing_aggregate.h"

#include "meas/smear/ape_link_smearing.h"
#include "meas/smear/hyp_link_smearing.h"
#include "meas/smear/no_link_smearing.h"
#include "meas/smear/stout_link_smearing.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace LinkSmearingEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  if (registered) return true;
  bool success = true;
  success &= APELinkSmearingEnv::registerAll();
  success &= HypLinkSmearingEnv::registerAll();
  success &= NoLinkSmearingEnv::registerAll();
  success &= StoutLinkSmearingEnv::registerAll();
  registered = true;
  return success;
}

GroupXML_t nullXMLGroup() {
  ZAM::XMLBufferWriter xml;
  NoLinkSmearingEnv::Params().writeXML(xml, "LinkSmearing");
  GroupXML_t group;
  group.xml = xml.str();
  group.id = NoLinkSmearingEnv::name;
  group.path = "";
  return group;
}

}  // namespace LinkSmearingEnv

}  // namespace Veltra
