// APE_SMEAR (see ape_link_smearing.h).
#include "meas/smear/ape_link_smearing.h"

#include <ostream>

#include "meas/smear/ape_smear.h"
#include "zam.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace APELinkSmearingEnv {

namespace {
bool registered = false;
}

const std::string name = "APE_SMEAR";

bool registerAll() { return registerLinkSmearing(registered, name, createSource); }

LinkSmearing* createSource(ZAM::XMLReader& xml, const std::string& path) {
  return createLinkSmearing<LinkSmear, Params>(xml, path);
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  int version = 1;
  if (paramtop.count("version") > 0) ZAM::read(paramtop, "version", version);
  BlkMax = 100;
  BlkAccu = 1.0e-5;
  switch (version) {
    case 1:
      break;
    case 2:
      ZAM::read(paramtop, "BlkMax", BlkMax);
      ZAM::read(paramtop, "BlkAccu", BlkAccu);
      break;
    default:
      ZAM::fatal("Input parameter version ", version, " unsupported.");
  }
  ZAM::read(paramtop, "link_smear_num", link_smear_num);
  ZAM::read(paramtop, "link_smear_fact", link_smear_fact);
  ZAM::read(paramtop, "no_smear_dir", no_smear_dir);
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", int(2));
  ZAM::write(xml, "LinkSmearingType", name);
  ZAM::write(xml, "link_smear_num", link_smear_num);
  ZAM::write(xml, "link_smear_fact", link_smear_fact);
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
  ZAM::multi1d<ZAM::LatticeColorMatrix> u_smr(u);
  if (params.link_smear_num > 0) {
    ZARIR::cout << "APE Smear gauge field" << std::endl;
    APE_SmearPasses(u_smr, params.link_smear_num, params.link_smear_fact, params.BlkAccu,
                    params.BlkMax, params.no_smear_dir);
    ZARIR::cout << "Gauge field APE-smeared!" << std::endl;
  }
  u = u_smr;
}

}  // namespace APELinkSmearingEnv

}  // namespace Veltra
