// The unpreconditioned NEF operator with per-slice coefficients (see
// unprec_nef_linop_array_w.h).
#include "actions/ferm/linop/unprec_nef_linop_array_w.h"

#include "util/gauge/subset_sites.h"

namespace Veltra {

// Turns the per-slice coefficients into plain double vectors and hands everything to the base
// class's create, which sets up the slice tables, hopping term and boundary condition. The base
// has only a default constructor, so the object is unusable until create has run.
UnprecNEFDWLinOpArray::UnprecNEFDWLinOpArray(Handle<WilsonTypeFermState> state,
                                             const ZAM::Real& WilsonMass,
                                             const ZAM::multi1d<ZAM::Real>& b5,
                                             const ZAM::multi1d<ZAM::Real>& c5,
                                             const ZAM::Real& m_q, int N5) {
  create("UnprecNEFDWLinOpArray", state, toDouble(WilsonMass), NEFSlices::values(b5),
         NEFSlices::values(c5), toDouble(m_q), N5);
}

}  // namespace Veltra
