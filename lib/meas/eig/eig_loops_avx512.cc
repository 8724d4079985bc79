// The AVX-512 set of the eigensolvers' word loops (eig_loops.h): the body on
// vectors of eight doubles, compiled with -mavx512f -mavx512dq -mavx512vl
// -mfma (VeltraSimd.cmake).
#define EIG_LOOPS_WIDTH 8
#define EIG_LOOPS_NAMESPACE avx512_set
#include "meas/eig/eig_loops_body.h"

namespace Veltra {
namespace eig_detail {
const Loops* avx512Loops() { return &avx512_set::loops; }
}  // namespace eig_detail
}  // namespace Veltra
