// The NEF actions with constant coefficients and the frame of the NEF-type
// actions (see nef_fermacts_array_w.h).
#include "actions/ferm/fermacts/nef_fermacts_array_w.h"

namespace Veltra {

// Builds the unpreconditioned operator for constant coefficients, shared by the even-odd and the
// unpreconditioned NEF action, and registers both under their names. The mass is an argument apart
// from the record, so one record can serve operators at different masses.
UnprecNEFDWLinOpArray* constantUnprecNEFLinOp(Handle<WilsonTypeFermState> state,
                                              const NEFFermActArrayParams& p,
                                              const ZAM::Real& m_q) {
  // The arrays get their length first, because assigning a single number fills the existing
  // entries. With N5 = 4 and b5 = 1.5, all four entries become 1.5.
  ZAM::multi1d<ZAM::Real> b5(p.N5), c5(p.N5);
  b5 = p.b5;
  c5 = p.c5;
  return new UnprecNEFDWLinOpArray(state, p.OverMass, b5, c5, m_q, p.N5);
}

EvenOddPrecNEFFermActArray::EvenOddPrecNEFFermActArray(Handle<CreateWilsonTypeFermState> cfs,
                                                       const EvenOddPrecNEFFermActArrayParams& p)
    : NEFTypeFermActArray(cfs, p) {
  ZARIR::cout << "Construct EvenOddPrecNEFFermActArray: OverMass = " << p.OverMass
              << "  Mass = " << p.Mass << "  N5 = " << p.N5 << "  b5 = " << p.b5
              << "  c5 = " << p.c5 << std::endl;
}

namespace EvenOddPrecNEFFermActArrayEnv {
VELTRA_FERMACT5D_REGISTRATION("NEF", EvenOddPrecNEFFermActArray, EvenOddPrecNEFFermActArrayParams)
}

namespace UnprecNEFFermActArrayEnv {
VELTRA_FERMACT5D_REGISTRATION("UNPRECONDITIONED_NEF", UnprecNEFFermActArray,
                              UnprecNEFFermActArrayParams)
}

}  // namespace Veltra
