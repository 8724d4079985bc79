// APE_SMEAR (see ape_link_smearing.h).
#include "meas/smear/ape_link_smearing.h"

#include <ostream>

#include "meas/smear/ape_smear.h"
#include "zam.h"
#include "zam_stdio.h"

namespace Veltra {

namespace APELinkSmearingEnv {

// Makes APE smearing available as a link smearing kind: the layout reads and checks the
// parameters, and smearLinks runs the passes over a whole gauge field.
const std::string name = "APE_SMEAR";

bool registerAll() { return registerLinkSmearing<Params>(name); }

const RecordLayout<Params>& Params::layout() {
  // A group without a version counts as version 1, so BlkMax and BlkAccu keep their defaults of
  // 100 and 1e-5 even if the elements are present.
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name)
          .version(Versions{{1, 2}, 2}.whenAbsent(1).refusal("Input parameter version "))
          .constant("LinkSmearingType", name)
          .member("link_smear_num", &Params::link_smear_num)
          .member("link_smear_fact", &Params::link_smear_fact)
          .check(checks::finite<ZAM::Real>())
          .check(checks::smearingWeight())
          .member("no_smear_dir", &Params::no_smear_dir)
          .check(noSmearDirection())
          .member("BlkMax", &Params::BlkMax)
          .since(2)
          .check(checks::atLeast(1))
          .member("BlkAccu", &Params::BlkAccu)
          .since(2);
  return l;
}

void smearLinks(const Params& p, ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  // The passes work on a copy and u is assigned only at the end; with link_smear_num 0 the
  // untouched copy goes back, leaving u's values as they were.
  ZAM::multi1d<ZAM::LatticeColorMatrix> u_smr(u);
  if (p.link_smear_num > 0) {
    ZARIR::cout << "APE Smear gauge field" << std::endl;
    APE_SmearPasses(u_smr, p.link_smear_num, p.link_smear_fact, p.BlkAccu, p.BlkMax,
                    p.no_smear_dir);
    ZARIR::cout << "Gauge field APE-smeared!" << std::endl;
  }
  u = u_smr;
}

}  // namespace APELinkSmearingEnv

}  // namespace Veltra
