// The unpreconditioned overlap-domain-wall operator (see
// unprec_ovdwf_linop_array_w.h).
#include "actions/ferm/linop/unprec_ovdwf_linop_array_w.h"

#include "util/gauge/subset_sites.h"

namespace Veltra {

// Passes one vector of N5 ones as both b5 and c5, so b5 D_W + 1 becomes 1 + D_W and c5 D_W - 1
// becomes -(1 - D_W).
UnprecOvDWLinOpArray::UnprecOvDWLinOpArray(Handle<WilsonTypeFermState> state,
                                           const ZAM::Real& WilsonMass, const ZAM::Real& m_q,
                                           int N5) {
  const std::vector<double> one = NEFSlices::constant(1.0, N5);
  create("UnprecOvDWLinOpArray", state, toDouble(WilsonMass), one, one, toDouble(m_q), N5);
}

}  // namespace Veltra
