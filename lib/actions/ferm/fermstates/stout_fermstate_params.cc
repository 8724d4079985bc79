// Stout smearing parameters, levels and force chain (see
// stout_fermstate_params.h).
#include "actions/ferm/fermstates/stout_fermstate_params.h"

#include <ostream>

#include "actions/gauge/gaugebcs/param_checks.h"
#include "util/gauge/stout_utils.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::multi1d;

StoutFermStateParams::StoutFermStateParams()
    : rho(ZAM::Nd, ZAM::Nd), smear_mask(ZAM::Nd), n_smear(0), rho_value(0.0), orthog_dir(ZAM::Nd) {
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    smear_mask[mu] = true;
    for (int nu = 0; nu < ZAM::Nd; ++nu) rho(mu, nu) = 0.0;
  }
}

StoutFermStateParams::StoutFermStateParams(ZAM::XMLReader& xml, const std::string& path)
    : rho(ZAM::Nd, ZAM::Nd), smear_mask(ZAM::Nd), n_smear(0), rho_value(0.0), orthog_dir(3) {
  try {
    ZAM::XMLReader paramtop(xml, path);
    ZAM::read(paramtop, "rho", rho_value);
    ZAM::read(paramtop, "n_smear", n_smear);
    if (paramtop.count("orthog_dir") == 1)
      ZAM::read(paramtop, "orthog_dir", orthog_dir);
    else
      ZARIR::cout << "Using Default value: orthog_dir = 3, spatial only smearing" << std::endl;
  } catch (const std::string& e) {
    ZAM::fatal("Failed to read stout action XML:", e);
  }
  // A state holds n_smear + 1 levels.
  if (n_smear < 0)
    ZAM::fatal(
        invalidParamText("StoutFermStateParams", "value for n_smear", "at least 0", n_smear));

  for (int mu = 0; mu < ZAM::Nd; ++mu)
    for (int nu = 0; nu < ZAM::Nd; ++nu) rho(mu, nu) = (mu == nu) ? ZAM::Real(0.0) : rho_value;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    if (mu != orthog_dir) {
      smear_mask[mu] = true;
      continue;
    }
    for (int nu = 0; nu < ZAM::Nd; ++nu) {
      rho(mu, nu) = 0.0;
      rho(nu, mu) = 0.0;
    }
    smear_mask[mu] = false;
  }
}

multi1d<LinkFields> stoutLevels(const LinkFields& u, const StoutFermStateParams& p,
                                const LinkBC& bc, bool modify_level0) {
  multi1d<LinkFields> levels(p.n_smear + 1);
  for (int k = 0; k <= p.n_smear; ++k) levels[k].resize(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) levels[0][mu] = u[mu];
  if (modify_level0) bc.modify(levels[0]);
  for (int k = 1; k <= p.n_smear; ++k) {
    Stouting::smear_links(levels[k - 1], levels[k], p.smear_mask, p.rho);
    if (bc.nontrivialP()) bc.modify(levels[k]);
  }
  return levels;
}

void stoutStep(LinkFields& F, const StoutFermStateParams& p, const LinkFields& level,
               const LinkBC& bc) {
  Stouting::deriv_recurse(F, p.smear_mask, p.rho, level);
  bc.zero(F);
}

void timesLevelZero(LinkFields& F, const multi1d<LinkFields>& levels) {
  for (int mu = 0; mu < ZAM::Nd; ++mu) F[mu] = levels[0][mu] * F[mu];
}

void checkForce(const std::string& who, const LinkFields& F) {
  checkSize(who, "force", ZAM::Nd, F.size());
}

}  // namespace Veltra
