// Zero-momentum time-slice correlators of vector and axial currents between
// two quark propagators, point-split ones with the gauge links included.
//
// curcor2(u, q1, q2, phases, t0, no_vec_cur, xml, xml_group)  collective.
//     With A = gamma_5 q2 gamma_5, <X, Y> = Re Tr[X^dagger Y] per site, j
//     the decay direction of phases, mu running over the other directions
//     (k = 0, 1, 2 counting them) and the sums over the time slices of
//     phases (no momentum phase):
//       row k      0.5 sum (a + b),  row 3 + k  0.5 sum (a + b - c + d),
//       a = <A, G_mu U_mu q1(x+mu) G_mu>,  b = <G_mu U_mu A(x+mu) G_mu, q1>,
//       c = <A, U_mu q1(x+mu) G_mu>,      d = <U_mu A(x+mu) G_mu, q1>,
//       G_mu = Gamma(2^mu); with no_vec_cur >= 3 rows 6 + k = -sum <A,
//       Gamma(2^mu ^ 2^j) q1 G_mu>, with 4 rows 9 + k = sum <A, G_mu q1
//       G_mu>; axial rows, g = 15 ^ 2^j: row 0 = -0.5 sum (<A, Gamma(g)
//       U_j q1(x+j) gamma_5> - <Gamma(g) U_j A(x+j) gamma_5, q1>), row 1 =
//       -sum <A, Gamma(g) q1 gamma_5>. Entry k of every row holds time slice
//       (k + t0) mod Lt. Writes xml_group with num_vec_cur, Vector_currents
//       (3 no_vec_cur `elem`: current_value, vector_current) and
//       Axial_currents (2 `elem`: current_value, axial_current). The links
//       are used as passed. no_vec_cur outside 2..4 prints "no_vec_cur must
//       be 2 or 3 or 4" and ends the job through ZAM::fatal before anything is
//       written; the decay direction must be 0..3 and 0 <= t0 < Lt.
//
// The shifted propagators are formed once per direction; all rows are
// summed locally and take one global sum.
#ifndef VELTRA_CURCOR2_W_H
#define VELTRA_CURCOR2_W_H

#include <string>

#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

void curcor2(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
             const ZAM::LatticePropagator& quark_prop_1,
             const ZAM::LatticePropagator& quark_prop_2, const SftMom& phases, int t0,
             int no_vec_cur, ZAM::XMLWriter& xml, const std::string& xml_group);

}  // namespace Veltra

#endif
