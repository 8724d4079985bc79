// HYP_SMEAR (see hyp_link_smearing.h).
#include "meas/smear/hyp_link_smearing.h"

#include <ostream>

#include "meas/smear/hyp_smear.h"
#include "zam.h"
#include "zam_stdio.h"

namespace Veltra {

namespace HypLinkSmearingEnv {

// Connects the HYP routines to the link-smearing factory: registerAll enters the key, layout tells
// how a parameter group is read, checked and written, and smearLinks runs the passes. The key is a
// namespace-scope string, so registerAll and layout must not run from another file's static
// initialiser, which may come first.
const std::string name = "HYP_SMEAR";

bool registerAll() { return registerLinkSmearing<Params>(name); }

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name)
          .version(Versions{{2, 3, 4, 5}, 5}.refusal("Input parameter version "))
          .constant("LinkSmearingType", name)
          .member("alpha1", &Params::alpha1)
          .check(checks::finite<ZAM::Real>())
          .check(checks::smearingWeight())
          .member("alpha2", &Params::alpha2)
          .check(checks::finite<ZAM::Real>())
          .check(checks::smearingWeight())
          .member("alpha3", &Params::alpha3)
          .check(checks::finite<ZAM::Real>())
          .check(checks::smearingWeight())
          .member("num_smear", &Params::num_smear)
          .since(3)
          .member("no_smear_dir", &Params::no_smear_dir)
          .since(4)
          .check(noSmearDirection())
          .member("BlkMax", &Params::BlkMax)
          .since(5)
          .check(checks::atLeast(1))
          .member("BlkAccu", &Params::BlkAccu)
          .since(5);
  return l;
}

void smearLinks(const Params& p, ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  if (p.num_smear < 1) return;
  ZARIR::cout << "Hyp Smear gauge field" << std::endl;
  // The default of -1 gives false and so selects smearing in all four directions.
  const bool three_d = p.no_smear_dir >= 0 && p.no_smear_dir < ZAM::Nd;
  for (int n = 0; n < p.num_smear; ++n) {
    ZAM::multi1d<ZAM::LatticeColorMatrix> u_hyp(ZAM::Nd);
    // In the 3d case alpha1 has no effect; alpha2 weights the last level and alpha3 the first.
    if (three_d)
      Hyp_Smear3d(u, u_hyp, p.alpha1, p.alpha2, p.alpha3, p.BlkAccu, p.BlkMax, p.no_smear_dir);
    else
      Hyp_Smear(u, u_hyp, p.alpha1, p.alpha2, p.alpha3, p.BlkAccu, p.BlkMax);
    // Copying every direction back is right in 3d too, since Hyp_Smear3d hands the no_smear_dir
    // links over unchanged.
    u = u_hyp;
  }
  ZARIR::cout << "Gauge field Hyp-smeared!" << std::endl;
}

}  // namespace HypLinkSmearingEnv

}  // namespace Veltra
