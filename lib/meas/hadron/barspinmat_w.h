// The fixed spin matrices of baryon interpolating fields and baryon
// projectors, in the DeGrand-Rossi basis. Gamma(n) is the gamma-matrix
// product of number n (bit mu selects gamma_(mu+1)); C = Gamma(10) is the
// charge-conjugation matrix, Gamma(8) = gamma_4. Every function builds its
// matrix afresh and returns it; none communicates.
//
// Diquark matrices: Cg5 = Gamma(5), Cg5g4 = -Gamma(13), C = Gamma(10),
//   Cg4gk(k) = Gamma(3), 1, Gamma(6) and Cgk(k) = Gamma(11), Gamma(8),
//   Gamma(14) for k = 1, 2, 3, Cg4m = C Gamma(8) g_m and Cgm = C g_m with
//   g_m = (Gamma(2) + i Gamma(1)) / 2; the non-relativistic forms multiply
//   NR from the right: Cg5NR, CgkNR(k), CNR, CgmNR, and Cg5NRnegPar with
//   NRnegPar.
// Projectors: NR = Tunpol = (1 + Gamma(8)) / 2, NRnegPar = TunpolNegPar =
//   (1 - Gamma(8)) / 2, Tpol = (-i/2) (Gamma(3) + Gamma(11)), TpolNegPar =
//   (-i/2) (Gamma(11) - Gamma(3)), Tmixed = Tunpol + Tpol and TmixedNegPar
//   = (1/2) [(1 - Gamma(8)) - i (Gamma(3) - Gamma(11))].
// Cg4gk(k) and Cgk(k) take k = 1, 2, 3; any other k prints "Cg4gk: invalid
// k=" (or "Cgk: invalid k=") and the value, and ends the job through
// ZAM::fatal. CgkNR(k) fails inside Cgk.
#ifndef VELTRA_BARSPINMAT_W_H
#define VELTRA_BARSPINMAT_W_H

#include "zam_types.h"

namespace Veltra {
namespace BaryonSpinMats {

ZAM::SpinMatrix NR();
ZAM::SpinMatrix NRnegPar();
ZAM::SpinMatrix Cg5();
ZAM::SpinMatrix Cg5g4();
ZAM::SpinMatrix C();
ZAM::SpinMatrix Cg4gk(int k);
ZAM::SpinMatrix Cgk(int k);
ZAM::SpinMatrix Cg5NR();
ZAM::SpinMatrix Cg5NRnegPar();
ZAM::SpinMatrix CgkNR(int k);
ZAM::SpinMatrix CNR();
ZAM::SpinMatrix Cg4m();
ZAM::SpinMatrix Cgm();
ZAM::SpinMatrix CgmNR();
ZAM::SpinMatrix Tunpol();
ZAM::SpinMatrix TunpolNegPar();
ZAM::SpinMatrix Tpol();
ZAM::SpinMatrix TpolNegPar();
ZAM::SpinMatrix Tmixed();
ZAM::SpinMatrix TmixedNegPar();

}  // namespace BaryonSpinMats
}  // namespace Veltra

#endif
