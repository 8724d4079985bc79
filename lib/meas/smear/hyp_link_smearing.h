// HYP_SMEAR: hypercubic smearing of whole gauge fields (see
// link_smearing.h for the parts every kind has).
//
// Params, read from the group at path:
//   version        required: 2 reads nothing more here, 3 num_smear, 4 also
//                  no_smear_dir, 5 also BlkMax and BlkAccu (in this order);
//                  another version prints "Input parameter version N
//                  unsupported." and ends the job through ZAM::fatal
//   alpha1, alpha2, alpha3   the weights of the outer, middle and inner
//                  level (required by every version)
//   defaults: num_smear 1, no_smear_dir -1, BlkMax 100, BlkAccu 1e-5
//   Missing or unparsable elements: the reader's std::string passes to the
//   caller. writeXML writes version 5, LinkSmearingType "HYP_SMEAR",
//   alpha1, alpha2, alpha3, num_smear, no_smear_dir, BlkMax, BlkAccu.
// LinkSmear::operator()(u)  with num_smear >= 1: prints "Hyp Smear gauge
//   field", smears num_smear times, each pass from the result of the one
//   before, with Hyp_Smear, or with Hyp_Smear3d leaving direction
//   no_smear_dir out when it lies in 0..3, and prints "Gauge field
//   Hyp-smeared!". Otherwise u is left as it is and nothing is printed.
//   Collective.
#ifndef VELTRA_HYP_LINK_SMEARING_H
#define VELTRA_HYP_LINK_SMEARING_H

#include <string>

#include "meas/smear/link_smearing.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace HypLinkSmearingEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  ZAM::Real alpha1;
  ZAM::Real alpha2;
  ZAM::Real alpha3;
  int num_smear;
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

}  // namespace HypLinkSmearingEnv

}  // namespace Veltra

#endif
