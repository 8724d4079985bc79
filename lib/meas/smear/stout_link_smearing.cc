// STOUT_SMEAR (see stout_link_smearing.h).
#include "meas/smear/stout_link_smearing.h"

#include <ostream>

#include "meas/smear/stout_smear.h"
#include "util/gauge/stout_utils.h"
#include "zam.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace StoutLinkSmearingEnv {

namespace {
bool registered = false;
}

const std::string name = "STOUT_SMEAR";

bool registerAll() { return registerLinkSmearing(registered, name, createSource); }

LinkSmearing* createSource(ZAM::XMLReader& xml, const std::string& path) {
  return createLinkSmearing<LinkSmear, Params>(xml, path);
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  int version = 2;
  if (paramtop.count("version") > 0) ZAM::read(paramtop, "version", version);
  switch (version) {
    case 2: {
      int no_smear_dir = 0;
      ZAM::read(paramtop, "no_smear_dir", no_smear_dir);
      smear_dirs.resize(ZAM::Nd);
      for (int mu = 0; mu < ZAM::Nd; ++mu) smear_dirs[mu] = (mu != no_smear_dir);
      break;
    }
    case 3:
      ZAM::read(paramtop, "smear_dirs", smear_dirs);
      // Every pass reads one flag per direction.
      if (smear_dirs.size() != ZAM::Nd)
        ZAM::fatal(name, ": smear_dirs has ", smear_dirs.size(), " entries, not ", ZAM::Nd);
      break;
    default:
      ZAM::fatal(name, ": Input version ", version, " unsupported.");
  }
  ZAM::read(paramtop, "link_smear_num", link_smear_num);
  ZAM::read(paramtop, "link_smear_fact", link_smear_fact);
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", int(3));
  ZAM::write(xml, "LinkSmearingType", name);
  ZAM::write(xml, "link_smear_num", link_smear_num);
  ZAM::write(xml, "link_smear_fact", link_smear_fact);
  ZAM::write(xml, "smear_dirs", smear_dirs);
  ZAM::pop(xml);
}

void read(ZAM::XMLReader& xml, const std::string& path, Params& param) {
  param = Params(xml, path);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param) {
  param.writeXML(xml, path);
}

void LinkSmear::operator()(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const {
  if (params.link_smear_num <= 0) return;
  ZARIR::cout << "Stout Smear gauge field" << std::endl;
  // One pass is the stout step of every flagged direction, all from the
  // links of the pass before.
  const ZAM::multi2d<ZAM::Real> rho = stoutWeights(params.link_smear_fact);
  ZAM::multi1d<ZAM::LatticeColorMatrix> current(u), next(ZAM::Nd);
  for (int n = 0; n < params.link_smear_num; ++n) {
    Stouting::smear_links(current, next, params.smear_dirs, rho);
    current = next;
  }
  ZARIR::cout << "Gauge field Stout-smeared!" << std::endl;
  u = current;
}

}  // namespace StoutLinkSmearingEnv

}  // namespace Veltra
