// HYP_SMEAR (see hyp_link_smearing.h).
#include "meas/smear/hyp_link_smearing.h"

#include <ostream>

#include "meas/smear/hyp_smear.h"
#include "zam.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace HypLinkSmearingEnv {

namespace {
bool registered = false;
}

const std::string name = "HYP_SMEAR";

bool registerAll() { return registerLinkSmearing(registered, name, createSource); }

LinkSmearing* createSource(ZAM::XMLReader& xml, const std::string& path) {
  return createLinkSmearing<LinkSmear, Params>(xml, path);
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  int version = 0;
  ZAM::read(paramtop, "version", version);
  num_smear = 1;
  no_smear_dir = -1;
  BlkMax = 100;
  BlkAccu = 1.0e-5;
  switch (version) {
    case 2:
      break;
    case 3:
      ZAM::read(paramtop, "num_smear", num_smear);
      break;
    case 4:
      ZAM::read(paramtop, "num_smear", num_smear);
      ZAM::read(paramtop, "no_smear_dir", no_smear_dir);
      break;
    case 5:
      ZAM::read(paramtop, "num_smear", num_smear);
      ZAM::read(paramtop, "no_smear_dir", no_smear_dir);
      ZAM::read(paramtop, "BlkMax", BlkMax);
      ZAM::read(paramtop, "BlkAccu", BlkAccu);
      break;
    default:
      ZAM::fatal("Input parameter version ", version, " unsupported.");
  }
  ZAM::read(paramtop, "alpha1", alpha1);
  ZAM::read(paramtop, "alpha2", alpha2);
  ZAM::read(paramtop, "alpha3", alpha3);
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", int(5));
  ZAM::write(xml, "LinkSmearingType", name);
  ZAM::write(xml, "alpha1", alpha1);
  ZAM::write(xml, "alpha2", alpha2);
  ZAM::write(xml, "alpha3", alpha3);
  ZAM::write(xml, "num_smear", num_smear);
  ZAM::write(xml, "no_smear_dir", no_smear_dir);
  ZAM::write(xml, "BlkMax", BlkMax);
  ZAM::write(xml, "BlkAccu", BlkAccu);
  ZAM::pop(xml);
}

void read(ZAM::XMLReader& xml, const std::string& path, Params& param) {
  param = Params(xml, path);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param) {
  param.writeXML(xml, path);
}

void LinkSmear::operator()(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const {
  if (params.num_smear < 1) return;
  ZARIR::cout << "Hyp Smear gauge field" << std::endl;
  const bool three_d = params.no_smear_dir >= 0 && params.no_smear_dir < ZAM::Nd;
  for (int n = 0; n < params.num_smear; ++n) {
    ZAM::multi1d<ZAM::LatticeColorMatrix> u_hyp(ZAM::Nd);
    if (three_d)
      Hyp_Smear3d(u, u_hyp, params.alpha1, params.alpha2, params.alpha3, params.BlkAccu,
                  params.BlkMax, params.no_smear_dir);
    else
      Hyp_Smear(u, u_hyp, params.alpha1, params.alpha2, params.alpha3, params.BlkAccu,
                params.BlkMax);
    u = u_hyp;
  }
  ZARIR::cout << "Gauge field Hyp-smeared!" << std::endl;
}

}  // namespace HypLinkSmearingEnv

}  // namespace Veltra
