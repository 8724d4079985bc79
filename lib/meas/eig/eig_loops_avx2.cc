// The AVX2 set of the eigensolvers' word loops (eig_loops.h): the body on
// vectors of four doubles, compiled with -mavx2 -mfma (VeltraSimd.cmake).
#define EIG_LOOPS_WIDTH 4
#define EIG_LOOPS_NAMESPACE avx2_set
#include "meas/eig/eig_loops_body.h"

namespace Veltra {
namespace eig_detail {
const Loops* avx2Loops() { return &avx2_set::loops; }
}  // namespace eig_detail
}  // namespace Veltra
