// The portable set of the eigensolvers' word loops (eig_loops.h): the body
// on vectors of two doubles, compiled for the build's base instruction set.
#define EIG_LOOPS_WIDTH 2
#define EIG_LOOPS_NAMESPACE portable_set
#include "meas/eig/eig_loops_body.h"

namespace Veltra {
namespace eig_detail {
const Loops portableLoops = portable_set::loops;
}  // namespace eig_detail
}  // namespace Veltra
