// Traceless antihermitian projection (see taproj.h), as whole-field
// expressions in the order that fixes the rounding.
#include "util/gauge/taproj.h"

#include "util/gauge/time_spent.h"
#include "zam.h"

namespace Veltra {

namespace TaprojEnv {
double time_spent = 0.0;
double getTime() { return time_spent; }
}  // namespace TaprojEnv

void taproj(ZAM::LatticeColorMatrix& a) {
  addTimeSpent(TaprojEnv::time_spent, [&] {
    const ZAM::LatticeColorMatrix b = a;
    a = a - adj(b);  // twice the antihermitian part
    ZAM::LatticeReal t = imag(trace(a));
    t = t * (1.0 / 3.0);
    a = a - cmplx(ZAM::LatticeReal(ZAM::zero), t);  // i t off each diagonal element
    a = a * (1.0 / 2.0);
  });
}

}  // namespace Veltra
