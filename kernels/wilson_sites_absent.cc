// The site loops this build leaves out (a compiler without the instruction
// set's options, or another processor family): the driver then never
// selects them.
#include "wilson_sites.h"

namespace wfm_detail {

#ifdef WFM_NO_AVX2
const SiteLoops* avx2Loops() { return nullptr; }
#endif
#ifdef WFM_NO_AVX512
const SiteLoops* avx512Loops() { return nullptr; }
#endif

}  // namespace wfm_detail
