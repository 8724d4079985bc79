// Refusal of gamma matrix indices outside 0..15.
//
// gammaIndexError(n): called by the GammaType constructor when a gamma
//   matrix is chosen at run time with an index outside 0..15 (an index that
//   would read outside the sixteen-entry product tables). Prints, on the
//   node that meets it, the layer's fatal-error line naming the value and
//   ends the job with status 1. Never returns.
#include "zam_gamma.h"
#include "zam_init.h"

namespace ZAM {

void gammaIndexError(int n) {
  ZAM_error_exit("Gamma: gamma matrix index %d is outside 0..15", n);
}

}  // namespace ZAM
