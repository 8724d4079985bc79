// The even-odd overlap-domain-wall operator (see eoprec_ovdwf_linop_array_w.h).
#include "actions/ferm/linop/eoprec_ovdwf_linop_array_w.h"

#include "util/gauge/subset_sites.h"

namespace Veltra {

// Passes one table of ones as both coefficient arguments of the common create. With WilsonMass =
// 1.8, the site term is 1 + 2.2 = 3.2 and the slice coupling 2.2 - 1 = 1.2.
EvenOddPrecOvDWLinOpArray::EvenOddPrecOvDWLinOpArray(Handle<WilsonTypeFermState> state,
                                                     const ZAM::Real& WilsonMass,
                                                     const ZAM::Real& m_q, int N5) {
  const std::vector<double> one = NEFSlices::constant(1.0, N5);
  create("EvenOddPrecOvDWLinOpArray", state, toDouble(WilsonMass), one, one, toDouble(m_q), N5);
}

}  // namespace Veltra
