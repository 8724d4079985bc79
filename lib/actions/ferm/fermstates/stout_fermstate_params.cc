// Stout smearing parameters, levels and force chain (see
// stout_fermstate_params.h).
#include "actions/ferm/fermstates/stout_fermstate_params.h"

#include <ostream>

#include "util/gauge/stout_utils.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::multi1d;

// The default orthog_dir is Nd, one past the last direction, so it matches no mu and agrees with
// the all-true mask filled in below.
StoutFermStateParams::StoutFermStateParams()
    : rho(ZAM::Nd, ZAM::Nd), smear_mask(ZAM::Nd), n_smear(0), rho_value(0.0), orthog_dir(ZAM::Nd) {
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    smear_mask[mu] = true;
    for (int nu = 0; nu < ZAM::Nd; ++nu) rho(mu, nu) = 0.0;
  }
}

namespace {

// orthog_dir when exactly one stands there, else 3 (spatial smearing) with
// a line saying so.
void readOrthogDir(ZAM::XMLReader& xml, StoutFermStateParams& p, int) {
  if (xml.count("orthog_dir") == 1) {
    ZAM::read(xml, "orthog_dir", p.orthog_dir);
  } else {
    p.orthog_dir = 3;
    ZARIR::cout << "Using Default value: orthog_dir = 3, spatial only smearing" << std::endl;
  }
}

// The weights and mask from rho_value and orthog_dir.
void deriveWeights(StoutFermStateParams& p) {
  // Every off-diagonal weight is filled first because the loop after this one only clears entries.
  // With orthog_dir = 3, rho(0, 1) keeps rho_value while rho(0, 3) and rho(3, 0) end at 0.
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    for (int nu = 0; nu < ZAM::Nd; ++nu) p.rho(mu, nu) = (mu == nu) ? ZAM::Real(0.0) : p.rho_value;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    if (mu != p.orthog_dir) {
      p.smear_mask[mu] = true;
      continue;
    }
    // The row holds the weights for smearing mu itself, the column those of mu's staples in the
    // other directions' smearing; both must go for mu to drop out entirely.
    for (int nu = 0; nu < ZAM::Nd; ++nu) {
      p.rho(mu, nu) = 0.0;
      p.rho(nu, mu) = 0.0;
    }
    p.smear_mask[mu] = false;
  }
}

}  // namespace

const RecordLayout<StoutFermStateParams>& StoutFermStateParams::layout() {
  using P = StoutFermStateParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("StoutFermStateParams")
          .guardWhole(endOnText("Failed to read stout action XML:"))
          .member("rho", &P::rho_value)
          .check(checks::smearingWeight())
          .member("n_smear", &P::n_smear)
          .step(readOrthogDir,
                [](ZAM::XMLWriter& xml, const P& p) {
                  ZAM::write(xml, "orthog_dir", p.orthog_dir);
                })
          // After orthog_dir and its line: a state holds n_smear + 1 levels.
          .finally([](P& p) {
            checks::require(checks::atLeast(0), "StoutFermStateParams", "n_smear", p.n_smear);
          })
          .finally(deriveWeights);
  return l;
}

multi1d<LinkFields> stoutLevels(const LinkFields& u, const StoutFermStateParams& p,
                                const LinkBC& bc, bool modify_level0) {
  // n_smear = 2 gives levels 0, 1 and 2. A count of -1 would leave no level 0 to copy u into.
  multi1d<LinkFields> levels(p.n_smear + 1);
  for (int k = 0; k <= p.n_smear; ++k) levels[k].resize(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) levels[0][mu] = u[mu];
  if (modify_level0) bc.modify(levels[0]);
  for (int k = 1; k <= p.n_smear; ++k) {
    Stouting::smear_links(levels[k - 1], levels[k], p.smear_mask, p.rho);
    // Done inside the loop so that level k + 1 is smeared from the modified level k.
    if (bc.nontrivialP()) bc.modify(levels[k]);
  }
  return levels;
}

void stoutStep(LinkFields& F, const StoutFermStateParams& p, const LinkFields& level,
               const LinkBC& bc) {
  // F is updated in place, one level per call, so the chain runs from the top down: with n_smear =
  // 2, pass levels[1] first, then levels[0].
  Stouting::deriv_recurse(F, p.smear_mask, p.rho, level);
  bc.zero(F);
}

void timesLevelZero(LinkFields& F, const multi1d<LinkFields>& levels) {
  // Colour matrices do not commute, so the link must stay on the left. F is overwritten, and a
  // second call would multiply the link in again.
  for (int mu = 0; mu < ZAM::Nd; ++mu) F[mu] = levels[0][mu] * F[mu];
}

void checkForce(const std::string& who, const LinkFields& F) {
  checks::require(checks::size<ZAM::LatticeColorMatrix>(ZAM::Nd), who, "force", F);
}

}  // namespace Veltra
