// SIMPLE_DISPLACEMENT: a straight displacement of fixed length along one
// direction, in the displacement factories of propagators, fermions and
// colour vectors (see quark_displacement.h for the parts every kind has).
//
//  Params  the declared record of the group at path, no version:
//      disp_length (link steps, may be negative), disp_dir (0..3), both
//      required, written and read in this order. A disp_dir outside 0..3
//      prints "SIMPLE_DISPLACEMENT: Invalid value for disp_dir. Should be
//      between 0 and 3  but is N" and ends the job through ZAM::fatal;
//      reader failures pass through.
//  displaceQuark(p, obj, u, isign), the computation of
//      QuarkDisplace<T>::operator(): displacement (see displacement.h) by
//      +disp_length for PLUS and -disp_length for MINUS; any other sign
//      ends the job through ZAM_error_exit with "illegal isign in
//      QuarkDisplace".
//  registerAll()  the first call enters "SIMPLE_DISPLACEMENT" in the three
//      factories; later calls return true at once.
#ifndef VELTRA_SIMPLE_QUARK_DISPLACEMENT_H
#define VELTRA_SIMPLE_QUARK_DISPLACEMENT_H

#include <string>

#include "core/param_record.h"
#include "meas/smear/quark_displacement.h"

namespace Veltra {

namespace SimpleQuarkDisplacementEnv {

struct Params {
  int disp_length = 0;
  int disp_dir = 0;
  static const RecordLayout<Params>& layout();
};
VELTRA_QUARK_DISPLACEMENT_KIND()

}  // namespace SimpleQuarkDisplacementEnv

}  // namespace Veltra

#endif
