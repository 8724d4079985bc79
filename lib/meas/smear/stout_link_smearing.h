// STOUT_SMEAR: stout smearing of whole gauge fields (see link_smearing.h
// for the parts every kind has).
//
// Params, read from the group at path:
//   version          optional, 2 when absent; 2 or 3, else "STOUT_SMEAR:
//                    Input version N unsupported." and the job ends with
//                    code 1
//   no_smear_dir     version 2 (required): smear_dirs becomes Nd entries,
//                    all true but entry no_smear_dir; a no_smear_dir
//                    outside 0..3 excludes no direction
//   smear_dirs       version 3 (required): Nd booleans, the directions
//                    smeared and whose staples are used; another count
//                    prints "STOUT_SMEAR: smear_dirs has N entries, not
//                    4" and ends the job through ZAM::fatal
//   link_smear_num   number of passes (required)
//   link_smear_fact  the staple weight (required)
//   Missing or unparsable elements: the reader's std::string passes to the
//   caller. writeXML writes version 3, LinkSmearingType "STOUT_SMEAR",
//   link_smear_num, link_smear_fact, smear_dirs.
// LinkSmear::operator()(u)  with link_smear_num > 0: prints "Stout Smear
//   gauge field", then link_smear_num passes, each smearing the directions
//   of smear_dirs with stout_smear from the links of the pass before (the
//   others copied), and prints "Gauge field Stout-smeared!". Otherwise u is
//   left as it is and nothing is printed. Collective.
#ifndef VELTRA_STOUT_LINK_SMEARING_H
#define VELTRA_STOUT_LINK_SMEARING_H

#include <string>

#include "meas/smear/link_smearing.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace StoutLinkSmearingEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  ZAM::Real link_smear_fact;
  int link_smear_num;
  ZAM::multi1d<bool> smear_dirs;
};

void read(ZAM::XMLReader& xml, const std::string& path, Params& param);
void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param);

class LinkSmear : public LinkSmearingOf<Params> {
 public:
  using LinkSmearingOf::LinkSmearingOf;
  void operator()(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const override;
};

LinkSmearing* createSource(ZAM::XMLReader& xml, const std::string& path);

}  // namespace StoutLinkSmearingEnv

}  // namespace Veltra

#endif
