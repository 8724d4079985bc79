// STOUT_SMEAR (see stout_link_smearing.h).
#include "meas/smear/stout_link_smearing.h"

#include <ostream>

#include "meas/smear/stout_smear.h"
#include "util/gauge/stout_utils.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace StoutLinkSmearingEnv {

const std::string name = "STOUT_SMEAR";

bool registerAll() { return registerLinkSmearing<Params>(name); }

namespace {

// Version 2: every direction but no_smear_dir, which is -1 (none left out)
// or a direction, as for the other link smearings.
void readNoSmearDir(ZAM::XMLReader& xml, Params& p, int) {
  int no_smear_dir = 0;
  ZAM::read(xml, "no_smear_dir", no_smear_dir);
  checks::require(noSmearDirection(), name, "no_smear_dir", no_smear_dir);
  p.smear_dirs.resize(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) p.smear_dirs[mu] = (mu != no_smear_dir);
}

// Every pass reads one flag per direction.
bool notOnePerDirection(const ZAM::multi1d<bool>& dirs) { return dirs.size() != ZAM::Nd; }
std::string countRefusal(const std::string&, const std::string&, const ZAM::multi1d<bool>& dirs) {
  return name + ": smear_dirs has " + std::to_string(dirs.size()) + " entries, not " +
         std::to_string(ZAM::Nd);
}

}  // namespace

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name)
          .version(Versions{{2, 3}, 3}.whenAbsent(2).refusal(name + ": Input version "))
          .constant("LinkSmearingType", name)
          .member("link_smear_num", &Params::link_smear_num)
          .member("link_smear_fact", &Params::link_smear_fact)
          .check(checks::finite<ZAM::Real>())
          .check(checks::smearingWeight())
          .step(readNoSmearDir, nullptr)
          .until(2)
          .member("smear_dirs", &Params::smear_dirs)
          .since(3)
          .check(checks::refuse<ZAM::multi1d<bool>>(notOnePerDirection, countRefusal));
  return l;
}

void smearLinks(const Params& p, ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  if (p.link_smear_num <= 0) return;
  ZARIR::cout << "Stout Smear gauge field" << std::endl;
  // One pass is the stout step of every flagged direction, all from the
  // links of the pass before.
  const ZAM::multi2d<ZAM::Real> rho = stoutWeights(p.link_smear_fact);
  ZAM::multi1d<ZAM::LatticeColorMatrix> current(u), next(ZAM::Nd);
  for (int n = 0; n < p.link_smear_num; ++n) {
    Stouting::smear_links(current, next, p.smear_dirs, rho);
    current = next;
  }
  ZARIR::cout << "Gauge field Stout-smeared!" << std::endl;
  u = current;
}

}  // namespace StoutLinkSmearingEnv

}  // namespace Veltra
