// The clover site loops this build leaves out (a compiler without the
// instruction set's options, or another processor family): the term then
// never selects them.
#include "clover_sites.h"

namespace clover_detail {

#ifdef CLOVER_NO_AVX2
const SiteLoops* avx2Loops() { return nullptr; }
#endif
#ifdef CLOVER_NO_AVX512
const SiteLoops* avx512Loops() { return nullptr; }
#endif

}  // namespace clover_detail
