// The KNO action (see kno_fermact_array_w.h).
#include "actions/ferm/fermacts/kno_fermact_array_w.h"

namespace Veltra {

// Turns the per-slice values coefs[s] and the common a5 into the b5 and c5 arrays of a NEF
// operator, and builds the even-odd and the unpreconditioned operator on them. Both builders call
// initCoeffs on fresh local arrays, so no coefficients are kept between requests.
void EvenOddPrecKNOFermActArray::initCoeffs(ZAM::multi1d<ZAM::Real>& b5,
                                            ZAM::multi1d<ZAM::Real>& c5) const {
  const int N5 = param.N5;
  b5.resize(N5);
  c5.resize(N5);
  ZARIR::cout << "Initing General NEF Linop: N5=" << N5 << std::endl;
  ZARIR::cout << "                           a5=" << param.a5 << std::endl;
  for (int s = 0; s < N5; ++s)
    ZARIR::cout << "                           coef(" << s << ") = " << param.coefs[s]
                << std::endl;
  const ZAM::Real half(0.5);
  for (int s = 0; s < N5; ++s) {
    // The halves are chosen so that b5[s] + c5[s] = coefs[s] and b5[s] - c5[s] = a5 on each slice.
    // With coefs[s] = 1.5 and a5 = 1, b5[s] is 1.25 and c5[s] is 0.25.
    b5[s] = half * (param.coefs[s] + param.a5);
    c5[s] = half * (param.coefs[s] - param.a5);
    ZARIR::cout << " b5[" << s << "] =" << b5[s] << " c5[" << s << "] =" << c5[s] << std::endl;
  }
}

UnprecNEFDWLinOpArray* EvenOddPrecKNOFermActArray::unprecLinOp(StateHandle state,
                                                               const ZAM::Real& m_q) const {
  ZAM::multi1d<ZAM::Real> b5, c5;
  initCoeffs(b5, c5);
  return new UnprecNEFDWLinOpArray(state, param.OverMass, b5, c5, m_q, param.N5);
}

EvenOddPrecGenNEFDWLinOpArray* EvenOddPrecKNOFermActArray::precLinOp(StateHandle state,
                                                                     const ZAM::Real& m_q) const {
  ZAM::multi1d<ZAM::Real> b5, c5;
  initCoeffs(b5, c5);
  // Here m_q stands before the arrays, while the unpreconditioned constructor takes it after them.
  return new EvenOddPrecGenNEFDWLinOpArray(state, param.OverMass, m_q, b5, c5, param.N5);
}

namespace EvenOddPrecKNOFermActArrayEnv {
VELTRA_FERMACT5D_REGISTRATION("KNO", EvenOddPrecKNOFermActArray, EvenOddPrecKNOFermActArrayParams)
}

}  // namespace Veltra
