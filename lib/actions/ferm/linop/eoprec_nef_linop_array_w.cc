// The even-odd NEF operator with constant coefficients (see
// eoprec_nef_linop_array_w.h).
#include "actions/ferm/linop/eoprec_nef_linop_array_w.h"

#include "util/gauge/subset_sites.h"

namespace Veltra {

// Spreads the two scalar coefficients into tables of N5 equal entries and passes them to the base
// class's create, which builds all the working state. The operator, its blocks and Dminus are then
// the inherited ones, unchanged.
EvenOddPrecNEFDWLinOpArray::EvenOddPrecNEFDWLinOpArray(Handle<WilsonTypeFermState> state,
                                                       const ZAM::Real& WilsonMass,
                                                       const ZAM::Real& b5,
                                                       const ZAM::Real& c5,
                                                       const ZAM::Real& m_q, int N5) {
  create("EvenOddPrecNEFDWLinOpArray", state, toDouble(WilsonMass),
         NEFSlices::constant(toDouble(b5), N5), NEFSlices::constant(toDouble(c5), N5),
         toDouble(m_q), N5);
}

}  // namespace Veltra
