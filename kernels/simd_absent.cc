// The SIMD site loops this build leaves out (a compiler without the
// instruction set's options, or another processor family), of the Wilson
// kernel, of the clover term and of the staggered hopping term alike: each returns no loops, so the code
// that holds them never selects them.
#include "clover_sites.h"
#include "staggered_sites.h"
#include "wilson_sites.h"

namespace wfm_detail {

#ifdef WFM_NO_AVX2
const SiteLoops* avx2Loops() { return nullptr; }
#endif
#ifdef WFM_NO_AVX512
const SiteLoops* avx512Loops() { return nullptr; }
#endif

}  // namespace wfm_detail

namespace clover_detail {

#ifdef CLOVER_NO_AVX2
const SiteLoops* avx2Loops() { return nullptr; }
#endif
#ifdef CLOVER_NO_AVX512
const SiteLoops* avx512Loops() { return nullptr; }
#endif

}  // namespace clover_detail

namespace staggered_detail {

#ifdef STAGGERED_NO_AVX2
const SiteLoops* avx2Loops() { return nullptr; }
#endif
const SiteLoops* avx512Loops() { return nullptr; }

}  // namespace staggered_detail
