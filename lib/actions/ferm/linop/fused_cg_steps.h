// What an operator can take over from a conjugate-gradient solve on the
// normal equations: the vector step that follows each of its two
// applications, done in the application's last pass instead of in one
// more pass over the fields.
//
// FusedCGSteps<T>  (an operator kind inherits it beside LinearOperator<T>)
//  fusesCGSteps()  whether the two methods below may be used now (a kind
//      may decline, e.g. when its boundary condition changes the output
//      after the last pass).
//  applyNorm2(chi, psi, isign)  chi = M psi (M^dag psi for MINUS) on the
//      operator's subset, returning |chi|^2 over it: the bits of the
//      application followed by norm2 on the subset.
//  applyAxpyNorm2(r, a, work, psi, isign)  r = a M psi + r on the subset,
//      returning |r|^2 over it: the bits of the application into a field t
//      followed by axpyNorm2(r, a, t, r, subset). M psi itself need not be
//      stored; work is a field the kind may use for it.
// Both communicate as an application and one global sum do.
#ifndef VELTRA_FUSED_CG_STEPS_H
#define VELTRA_FUSED_CG_STEPS_H

#include "actions/ferm/linop/plus_minus.h"
#include "zam.h"

namespace Veltra {

template <class T>
class FusedCGSteps {
 public:
  virtual ~FusedCGSteps() {}
  virtual bool fusesCGSteps() const = 0;
  virtual double applyNorm2(T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual double applyAxpyNorm2(T& r, const ZAM::Real& a, T& work, const T& psi,
                                PlusMinus isign) const = 0;
};

}  // namespace Veltra

#endif
