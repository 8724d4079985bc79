// APE_SMEAR: APE smearing of whole gauge fields (see link_smearing.h for
// the parts every kind has).
//
// Params, read from the group at path:
//   version          optional, 1 when absent; 1 or 2, else "Input
//                    parameter version N unsupported." and the job ends
//                    through ZAM::fatal
//   BlkMax, BlkAccu  read by version 2 only (in this order); otherwise 100
//                    and 1e-5
//   link_smear_num   number of passes (required)
//   link_smear_fact  weight of the unsmeared link (required)
//   no_smear_dir     the direction neither smeared nor used in staples
//                    (required); outside 0..3 it excludes none
//   Missing or unparsable elements: the reader's std::string passes to the
//   caller. writeXML writes version 2, LinkSmearingType "APE_SMEAR",
//   link_smear_num, link_smear_fact, no_smear_dir, BlkMax, BlkAccu.
// LinkSmear::operator()(u)  with link_smear_num > 0: prints "APE Smear
//   gauge field", then link_smear_num passes, each smearing every direction
//   but no_smear_dir with APE_Smear (blocking level 0) from the links of the
//   pass before, and prints "Gauge field APE-smeared!". Otherwise u is left
//   as it is and nothing is printed. Collective.
#ifndef VELTRA_APE_LINK_SMEARING_H
#define VELTRA_APE_LINK_SMEARING_H

#include <string>

#include "meas/smear/link_smearing.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace APELinkSmearingEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  int link_smear_num;
  ZAM::Real link_smear_fact;
  int no_smear_dir;
  int BlkMax;
  ZAM::Real BlkAccu;
};

void read(ZAM::XMLReader& xml, const std::string& path, Params& param);
void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param);

class LinkSmear : public LinkSmearingOf<Params> {
 public:
  using LinkSmearingOf::LinkSmearingOf;
  void operator()(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const override;
};

LinkSmearing* createSource(ZAM::XMLReader& xml, const std::string& path);

}  // namespace APELinkSmearingEnv

}  // namespace Veltra

#endif
