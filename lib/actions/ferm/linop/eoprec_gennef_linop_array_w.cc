// The even-odd NEF operator with per-slice coefficients (see
// eoprec_gennef_linop_array_w.h).
#include "actions/ferm/linop/eoprec_gennef_linop_array_w.h"

#include "util/gauge/subset_sites.h"

namespace Veltra {

EvenOddPrecGenNEFDWLinOpArray::EvenOddPrecGenNEFDWLinOpArray(
    Handle<WilsonTypeFermState> state, const ZAM::Real& WilsonMass, const ZAM::Real& m_q,
    const ZAM::multi1d<ZAM::Real>& b5, const ZAM::multi1d<ZAM::Real>& c5, int N5) {
  create("EvenOddPrecGenNEFDWLinOpArray", state, toDouble(WilsonMass), NEFSlices::values(b5),
         NEFSlices::values(c5), toDouble(m_q), N5);
}

}  // namespace Veltra
