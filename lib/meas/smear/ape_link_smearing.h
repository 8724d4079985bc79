// APE_SMEAR: APE smearing of whole gauge fields (see link_smearing.h for
// the parts every kind has).
//
// Params, the declared record of the group at path, written (and read) in
// this order:
//   version          optional, 1 when absent; 1 or 2, else "Input
//                    parameter version N unsupported." and the job ends
//                    through ZAM::fatal; written 2
//   LinkSmearingType "APE_SMEAR", written, not read
//   link_smear_num   number of passes (required)
//   link_smear_fact  weight of the unsmeared link (required), finite, of
//                    magnitude at most 1e6 (checks::smearingWeight)
//   no_smear_dir     the direction neither smeared nor used in staples
//                    (required); -1 excludes none (noSmearDirection)
//   BlkMax, BlkAccu  read by version 2 only; otherwise 100 and 1e-5;
//                    BlkMax at least 1 (a projection without a sweep
//                    would leave the links off the group)
//   A value outside these ranges ends the job with the message of the
//   parameter checks (core/param_record.h), code 1.
//   Missing or unparsable elements: the reader's std::string passes to the
//   caller.
// smearLinks(p, u), the computation of LinkSmear::operator()(u): with
//   link_smear_num > 0 prints "APE Smear gauge field", then link_smear_num
//   passes, each smearing every direction but no_smear_dir with APE_Smear
//   (blocking level 0) from the links of the pass before, and prints
//   "Gauge field APE-smeared!". Otherwise u is left as it is and nothing is
//   printed. Collective.
#ifndef VELTRA_APE_LINK_SMEARING_H
#define VELTRA_APE_LINK_SMEARING_H

#include <string>

#include "core/param_record.h"
#include "meas/smear/link_smearing.h"

namespace Veltra {

namespace APELinkSmearingEnv {

struct Params {
  int link_smear_num = 0;
  ZAM::Real link_smear_fact = ZAM::Real(0.0);
  int no_smear_dir = -1;
  int BlkMax = 100;
  ZAM::Real BlkAccu = ZAM::Real(1.0e-5);
  static const RecordLayout<Params>& layout();
};
VELTRA_LINK_SMEARING_KIND()

}  // namespace APELinkSmearingEnv

}  // namespace Veltra

#endif
