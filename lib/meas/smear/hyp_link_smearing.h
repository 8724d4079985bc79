// HYP_SMEAR: hypercubic smearing of whole gauge fields (see
// link_smearing.h for the parts every kind has).
//
// Params, the declared record of the group at path, written (and read) in
// this order:
//   version        required: 2, 3, 4 or 5; another prints "Input parameter
//                  version N unsupported." and ends the job through
//                  ZAM::fatal; written 5
//   LinkSmearingType  "HYP_SMEAR", written, not read
//   alpha1, alpha2, alpha3   the weights of the outer, middle and inner
//                  level (required by every version), finite, of
//                  magnitude at most 1e6 (checks::smearingWeight)
//   num_smear      read from version 3 on, otherwise 1
//   no_smear_dir   read from version 4 on, otherwise -1; -1..3
//                  (noSmearDirection)
//   BlkMax, BlkAccu  read by version 5, otherwise 100 and 1e-5; BlkMax at
//                  least 1 (a projection without a sweep would leave the
//                  links off the group)
//   A value outside these ranges ends the job with the message of the
//   parameter checks (core/param_record.h), code 1.
//   Missing or unparsable elements: the reader's std::string passes to the
//   caller.
// smearLinks(p, u), the computation of LinkSmear::operator()(u): with
//   num_smear >= 1 prints "Hyp Smear gauge field", smears num_smear times,
//   each pass from the result of the one before, with Hyp_Smear, or with
//   Hyp_Smear3d leaving direction no_smear_dir out when it lies in 0..3,
//   and prints "Gauge field Hyp-smeared!". Otherwise u is left as it is and
//   nothing is printed. Collective.
#ifndef VELTRA_HYP_LINK_SMEARING_H
#define VELTRA_HYP_LINK_SMEARING_H

#include <string>

#include "core/param_record.h"
#include "meas/smear/link_smearing.h"

namespace Veltra {

namespace HypLinkSmearingEnv {

struct Params {
  ZAM::Real alpha1 = ZAM::Real(0.0);
  ZAM::Real alpha2 = ZAM::Real(0.0);
  ZAM::Real alpha3 = ZAM::Real(0.0);
  int num_smear = 1;
  int no_smear_dir = -1;
  int BlkMax = 100;
  ZAM::Real BlkAccu = ZAM::Real(1.0e-5);
  static const RecordLayout<Params>& layout();
};
VELTRA_LINK_SMEARING_KIND()

}  // namespace HypLinkSmearingEnv

}  // namespace Veltra

#endif
