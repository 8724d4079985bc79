// NONE: the link smearing that leaves the gauge field as it is (see
// link_smearing.h for the parts every kind has).
//
// Params have no fields; the reader reads nothing, not even a version, and
// writeXML writes version 1 and LinkSmearingType "NONE". createSource
// ignores its reader and path. LinkSmear::operator()(u) changes nothing and
// prints nothing.
#ifndef VELTRA_NO_LINK_SMEARING_H
#define VELTRA_NO_LINK_SMEARING_H

#include <string>

#include "meas/smear/link_smearing.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace NoLinkSmearingEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;
};

void read(ZAM::XMLReader& xml, const std::string& path, Params& param);
void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param);

class LinkSmear : public LinkSmearingOf<Params> {
 public:
  using LinkSmearingOf::LinkSmearingOf;
  void operator()(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const override;
};

LinkSmearing* createSource(ZAM::XMLReader& xml, const std::string& path);

}  // namespace NoLinkSmearingEnv

}  // namespace Veltra

#endif
