// Coulomb and Landau gauge fixing by relaxation.
//
//  coulGauge(u, g, n_gf, j_decay, GFAccu, GFMax, OrDo, OrPara)
//      u       the gauge field (Nd links); on return the gauge-fixed field
//              U_mu(x) -> g(x) U_mu(x) g(x + mu)^+ in all four directions.
//      g       on return the accumulated gauge transformation.
//      n_gf    on return the number of sweeps done.
//      j_decay 0..3: Coulomb gauge, the divergence vanishing in the three
//              other directions; any other value: Landau gauge (all four).
//      GFAccu  the relative accuracy of the gauge-fixing functional.
//      GFMax   the largest number of sweeps.
//      OrDo, OrPara  over-relaxation (see grelax.h).
//  The functional is the normalised sum of Re tr of the transformed links
//  of the used directions, the time direction tDir() weighted by
//  xi_0()^2 (1 in this program). Each sweep relaxes both checkerboards in
//  the three SU(2) subgroups (grelax), reunitarises g, recomputes the
//  functional tgfnew and prints
//    "COULGAUGE: iter= N  tgfold= ..  tgfnew= ..  tgf_s= ..  tgf_t= .."
//  (tgf_s, tgf_t the normalised sums of the space and time directions).
//  Sweeps go on while the relative change |(tgfnew - tgfold) / tgfnew|
//  is not within GFAccu and fewer than GFMax were done; a change that is
//  not a number (a field holding one, a vanishing functional) is never
//  taken for convergence. At the end "COULGAUGE: end: iter= N  tgfold= ..
//  tgf_s= ..  tgf_t= .." is printed and u transformed. Reaching GFMax is
//  not an error (n_gf tells); GFMax <= 0 or GFAccu >= 1 does no sweep and
//  leaves u as it is. Collective; text on ZARIR::cout.
//  coulGauge(u, n_gf, j_decay, GFAccu, GFMax, OrDo, OrPara)
//      the same, the transformation not handed back.
//  xi_0()  the bare anisotropy of the gauge-fixing functional, 1.0.
#ifndef VELTRA_COULGAUGE_H
#define VELTRA_COULGAUGE_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

double xi_0();

void coulGauge(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::LatticeColorMatrix& g, int& n_gf,
               int j_decay, const ZAM::Real& GFAccu, int GFMax, bool OrDo, const ZAM::Real& OrPara);
void coulGauge(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, int& n_gf, int j_decay,
               const ZAM::Real& GFAccu, int GFMax, bool OrDo, const ZAM::Real& OrPara);

}  // namespace Veltra

#endif
