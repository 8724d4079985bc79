// The base of the even-odd preconditioned domain-wall-like operators on
// arrays of N5 slices: an even-odd operator whose diagonal blocks do not
// depend on the links (EvenOddPrecConstDetLinearOperatorArray) that also
// gives the four-dimensional D-minus factor of one slice.
//
// Dminus(chi, psi, isign, s5)  chi = D-minus of slice s5 applied to the
//     four-dimensional psi (its adjoint for MINUS); each kind says what it
//     is, and a kind without one ends the job.
#ifndef VELTRA_EOPREC_DWFLIKE_LINOP_BASE_ARRAY_W_H
#define VELTRA_EOPREC_DWFLIKE_LINOP_BASE_ARRAY_W_H

#include "actions/ferm/linop/linearop_array.h"

namespace Veltra {

template <class T, class P, class Q>
class EvenOddPrecDWLikeLinOpBaseArray : public EvenOddPrecConstDetLinearOperatorArray<T, P, Q> {
 public:
  ~EvenOddPrecDWLikeLinOpBaseArray() override {}
  virtual void Dminus(T& chi, const T& psi, PlusMinus isign, int s5) const = 0;
};

}  // namespace Veltra

#endif
