// The Schroedinger-functional PCAC correlators: quark propagators from
// wall sources next to the two boundaries, the boundary-to-bulk
// pseudoscalar and axial correlators from each boundary, and on request the
// boundary-to-boundary correlator f_1 with the correlators of the vector
// (Z_V) and axial (Z_A) current normalisations.
//
// Notation: j the momentum set's decay direction, Lt its number of time
// slices, V the lattice volume, norm = (1/V) Lt (one over the spatial
// volume); gamma_t = Gamma(2^j), Gamma_A = Gamma(15 ^ 2^j), gamma_5 =
// Gamma(15), P+- = (1 +- gamma_t)/2; t_min, t_max the boundary condition's
// getDecayMin and getDecayMax; U the state's links.
//
// SFpcac(qprop, state, phases, ZVfactP, ZAfactP, x0, y0, xml, xml_group)
//     collective. phases must be the zero-momentum set (the measurement
//     builds it with maximal squared momentum 0). Writes the group
//     xml_group holding
//       PCAC_measurements  two elem (direction -1, then 1), each with
//           direction, pseudo_prop and axial_prop (norm times the output of
//           SFcurcor). Direction 1: the propagator S_f of the sources
//           P+ U_j(x - e_j)^dag w on slice t_min + 1, in natural order.
//           Direction -1: the propagator S_b of the sources P- U_j(x) w on
//           slice t_max, reversed in time: pseudo_prop[t] is the value of
//           slice Lt-1-t and axial_prop[t] minus it, so that a background
//           symmetric under time reversal gives the two elem alike.
//       ZV_measurements (ZVfactP)  f_1 and vector_corr[t] = norm sum over
//           slice t of Re tr((S_b gamma_5 C0)^dag Gamma_A S_f).
//       ZA_measurements (ZAfactP)  f_1, f_AA, f_AP_PA, f_PP (from 48 more
//           solves on sources built from S_f on the slices x0, x0+-1, y0,
//           y0+-1) and fd_AA, fd_AP_PA, fd_PP (from the boundary-to-bulk
//           correlators), in this order.
//       Relaxation_Iterations  ncg_had, the iterations of every solve.
//     C0 = 2 norm sum over slice t_max of P+ U_j^dag S_f, f_1 = |C0|^2 / 2.
//     Each solve starts from zero. 24 solves, 72 with ZAfactP.
//   Failures, each before anything is written:
//   - a boundary condition that is not a Schroedinger-functional one:
//     std::bad_cast to the caller;
//   - a momentum set whose decay direction is not the boundary
//     condition's: "sfpcac: the decay direction J of the momentum set is
//     not the decay direction D of the boundary condition", code 1;
//   - ZAfactP with slices the Z_A correlators cannot use (checkZASlices).
//   A solve that does not converge ends the job with "sfpcac: the solve of
//   direction D (or Z_A stage N), color_source C, spin_source S did not
//   converge after N iterations, resid = R", code 1.
//
// checkZASlices(x0, y0, Lt)  collective: x0 <= y0 ends the job with
//     "sfpcac: Z_A computation requires x0 > y0: x0,y0=X Y"; otherwise y0 <
//     1 or x0 > Lt - 2 (the correlators are read at y0-1 and x0+1) with
//     "sfpcac: Z_A computation requires 1 <= y0 < x0 <= Lt-2 = N: x0,y0=X
//     Y"; code 1.
#ifndef VELTRA_SFPCAC_W_H
#define VELTRA_SFPCAC_W_H

#include <string>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/invert/syssolver.h"
#include "core/handle.h"
#include "util/ft/sftmom.h"
#include "zam_xml_writer.h"

namespace Veltra {

void checkZASlices(int x0, int y0, int Lt);

void SFpcac(Handle<const SystemSolver<ZAM::LatticeFermion>> qprop,
            Handle<WilsonTypeFermState> state, const SftMom& phases, bool ZVfactP, bool ZAfactP,
            int x0, int y0, ZAM::XMLWriter& xml, const std::string& xml_group);

}  // namespace Veltra

#endif
