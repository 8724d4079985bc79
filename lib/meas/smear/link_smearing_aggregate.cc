// Registration of the link smearings (see link_smearing_aggregate.h).
#include "meas/smear/link_smearing_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/ape_link_smearing.h"
#include "meas/smear/hyp_link_smearing.h"
#include "meas/smear/no_link_smearing.h"
#include "meas/smear/stout_link_smearing.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace LinkSmearingEnv {

namespace {
// Enters the link-smearing kinds in their factory and builds the group that stands for no
// smearing. The flag lives across calls, so that repeated registration does no work.
bool registered = false;
}

bool registerAll() {
  return registerKinds(registered,
                       {APELinkSmearingEnv::registerAll, HypLinkSmearingEnv::registerAll,
                        NoLinkSmearingEnv::registerAll, StoutLinkSmearingEnv::registerAll});
}

GroupXML_t nullXMLGroup() {
  ZAM::XMLBufferWriter xml;
  write(xml, "LinkSmearing", NoLinkSmearingEnv::Params());
  GroupXML_t group;
  group.xml = xml.str();
  // This id, not the text, is what smearLinksOfGroup looks up, so registerAll must have run before
  // the group is used.
  group.id = NoLinkSmearingEnv::name;
  group.path = "";
  return group;
}

}  // namespace LinkSmearingEnv

}  // namespace Veltra
