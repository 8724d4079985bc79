// The disordered start (see hotst.h).
#include "util/gauge/hotst.h"

#include "util/gauge/expmat.h"
#include "util/gauge/reunit.h"
#include "util/gauge/taproj.h"
#include "zam_random.h"

namespace Veltra {

void HotSt(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  u.resize(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    gaussian(u[mu]);
    // A traceless antihermitian exponent is what makes the exact exponential special unitary.
    taproj(u[mu]);
    expm12(u[mu]);
    // Cutting the series at the 12th power leaves the links only approximately unitary; this form
    // corrects them without testing the deviation.
    reunit(u[mu]);
  }
}

}  // namespace Veltra
