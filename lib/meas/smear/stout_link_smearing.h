// STOUT_SMEAR: stout smearing of whole gauge fields (see link_smearing.h
// for the parts every kind has).
//
// Params, the declared record of the group at path, written (and read) in
// this order:
//   version          optional, 2 when absent; 2 or 3, else "STOUT_SMEAR:
//                    Input version N unsupported." and the job ends with
//                    code 1; written 3
//   LinkSmearingType "STOUT_SMEAR", written, not read
//   link_smear_num   number of passes (required)
//   link_smear_fact  the staple weight (required), finite, of magnitude
//                    at most 1e6 (checks::smearingWeight)
//   no_smear_dir     version 2 (required, not written): smear_dirs becomes
//                    Nd entries, all true but entry no_smear_dir; -1
//                    excludes no direction, a value outside -1..3 is
//                    refused (noSmearDirection)
//   A value outside these ranges ends the job with the message of the
//   parameter checks (core/param_record.h), code 1.
//   smear_dirs       version 3 (required): Nd booleans, the directions
//                    smeared and whose staples are used; another count
//                    prints "STOUT_SMEAR: smear_dirs has N entries, not
//                    4" and ends the job through ZAM::fatal
//   Missing or unparsable elements: the reader's std::string passes to the
//   caller.
// smearLinks(p, u), the computation of LinkSmear::operator()(u): with
//   link_smear_num > 0 prints "Stout Smear gauge field", then link_smear_num
//   passes, each smearing the directions of smear_dirs with stout_smear
//   from the links of the pass before (the others copied), and prints
//   "Gauge field Stout-smeared!". Otherwise u is left as it is and nothing
//   is printed. Collective.
#ifndef VELTRA_STOUT_LINK_SMEARING_H
#define VELTRA_STOUT_LINK_SMEARING_H

#include <string>

#include "core/param_record.h"
#include "meas/smear/link_smearing.h"

namespace Veltra {

namespace StoutLinkSmearingEnv {

struct Params {
  ZAM::Real link_smear_fact = ZAM::Real(0.0);
  int link_smear_num = 0;
  ZAM::multi1d<bool> smear_dirs;
  static const RecordLayout<Params>& layout();
};
VELTRA_LINK_SMEARING_KIND()

}  // namespace StoutLinkSmearingEnv

}  // namespace Veltra

#endif
