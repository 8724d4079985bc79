// The stout smearing parameters of the stout and SLIC fermion states and of
// the stout gauge state, and the smearing levels and force chain they share.
//
// StoutFermStateParams (a declared record, core/param_record.h)
//  rho         4 x 4 staple weights: rho[mu][nu] weighs the staples in
//              direction nu when direction mu is smeared
//  smear_mask  4 flags: true where the links of direction mu are smeared
//  n_smear     number of smearing steps (levels 0..n_smear)
//  rho_value   the one weight read from the element rho
//  orthog_dir  the direction neither smeared nor used for staples; a value
//              outside 0..3 excludes none
//  StoutFermStateParams()  rho all 0, every direction smeared, n_smear 0,
//      rho_value 0, orthog_dir 4.
//  StoutFermStateParams(xml, path), read(xml, path, p)  collective: below
//      the element at path, rho (the weight) and n_smear, both required, and
//      orthog_dir when exactly one such element exists (otherwise it prints
//      "Using Default value: orthog_dir = 3, spatial only smearing" and
//      takes 3). A reader failure
//      prints "Failed to read stout action XML:" and the text and ends the
//      job through ZAM::fatal; so does a negative n_smear
//      ("StoutFermStateParams: Invalid value for n_smear. Should be at
//      least 0  but is N") and a rho that is not a finite number of
//      magnitude at most 1e6 ("StoutFermStateParams: Invalid value for
//      rho. Should be a finite number of magnitude at most 1000000  but is
//      R", checks::smearingWeight). Then rho[mu][nu] = rho_value off the diagonal
//      and 0 on it, and row and column orthog_dir are 0 with its flag false.
//  write(xml, name, p)  the group name holding rho (rho_value), n_smear and
//      orthog_dir.
//
// stoutLevels(u, p, bc, modify_level0)  collective: levels 0..n_smear of
//      Nd fields each: level 0 a copy of u, modified by bc when
//      modify_level0; level k the smearing of level k-1, modified by bc when
//      bc.nontrivialP().
// stoutStep(F, p, level, bc)  collective: one step of the force chain: F,
//      the force with respect to the smearing of `level`, becomes the force
//      with respect to `level` (Stouting::deriv_recurse), then bc's zero
//      clears the force on the links the BC fixes (they do not depend on
//      the level below).
// timesLevelZero(F, levels)  F[mu] = level0[mu] F[mu], the link on the left.
// checkForce(who, F)  a force of other than 4 entries ends the job with
//      "WHO: Invalid size for force. Should be 4  but is N".
#ifndef VELTRA_STOUT_FERMSTATE_PARAMS_H
#define VELTRA_STOUT_FERMSTATE_PARAMS_H

#include <string>

#include "actions/gauge/gaugebcs/gaugebc.h"
#include "core/param_record.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

struct StoutFermStateParams {
  StoutFermStateParams();
  StoutFermStateParams(ZAM::XMLReader& xml, const std::string& path)
      : StoutFermStateParams() {
    readRecord(xml, path, *this);
  }

  ZAM::multi2d<ZAM::Real> rho;
  ZAM::multi1d<bool> smear_mask;
  int n_smear;
  ZAM::Real rho_value;
  int orthog_dir;

  static const RecordLayout<StoutFermStateParams>& layout();
};
VELTRA_RECORD_IO(StoutFermStateParams)

typedef BoundCond<LinkFields, LinkFields> LinkBC;

ZAM::multi1d<LinkFields> stoutLevels(const LinkFields& u, const StoutFermStateParams& p,
                                     const LinkBC& bc, bool modify_level0);
void stoutStep(LinkFields& F, const StoutFermStateParams& p, const LinkFields& level,
               const LinkBC& bc);
void timesLevelZero(LinkFields& F, const ZAM::multi1d<LinkFields>& levels);
void checkForce(const std::string& who, const LinkFields& F);

}  // namespace Veltra

#endif
