// One local relaxation step of the gauge fixing: the SU(2)-subgroup update
// of the gauge transformation on one checkerboard.
//
//  grelax(g, u, j_decay, sub, board, OrDo, OrPara)
//      g       the gauge transformation so far (U_mu(x) -> g(x) U_mu(x)
//              g(x + mu)^+); updated on the sites of rb[board] only.
//      u       the untransformed gauge field (Nd links), read only.
//      j_decay the direction left out of the gauge condition (0..3,
//              Coulomb gauge); any other value leaves out none (Landau).
//      sub     the SU(2) subgroup 0..2 (numbering of su2Extract).
//      board   the checkerboard, 0 (even) or 1 (odd).
//      OrDo    over-relaxation on; OrPara multiplies the rotation angle.
//  At every site x of the board, with G_mu = g U_mu g(x + mu)^+ the
//  transformed links, v(x) = sum over the used directions of G_mu(x) +
//  G_mu(x - mu)^+ (the time direction tDir() first, then the others in
//  increasing order). The subgroup element A = a0 + i a.sigma maximising
//  Re tr(A v) (a0 = 1, a = 0 where the subgroup part of v has norm at most
//  fuzz) is, with OrDo, turned to OrPara times its angle about the same
//  axis (its vector part dropped where the sine of the angle is at most
//  fuzz), embedded in SU(3) and multiplied onto g from the left. All
//  neighbours of a site lie on the other board, so every site of the board
//  is updated at once. Collective (shifts).
#ifndef VELTRA_GRELAX_H
#define VELTRA_GRELAX_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void grelax(ZAM::LatticeColorMatrix& g, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, int j_decay,
            int sub, int board, bool OrDo, const ZAM::Real& OrPara);

}  // namespace Veltra

#endif
