// Baryon two-point functions of two quark propagators: sixteen correlators,
// each a diquark of the two propagators with a third quark, projected onto
// the momenta of a momentum set.
//
// Per site, with T a spin projector, sp a diquark spin matrix and
// quarkContract13(A, B) the diquark whose first spin indices are contracted
// (epsilon tensors over both colour ends),
//   D12 = quarkContract13(q1 sp, sp q2), D21 = quarkContract13(q2 sp, sp q1),
//   D22 = quarkContract13(q2 sp, sp q2),
//   S(X, D) = Tr[T Tr_c(X Tr_s(D))],  P(X, D) = Tr[T Tr_c(X D)],
// the contractions are
//   sigma2pt       S(q2, D12) + P(q2, D12)
//   xi2pt          S(q1, D12) + P(q1, D12)
//   lambdaNaive2pt S(q1, D22)
//   lambda2pt      S(q1, D22) + P(q1, D22) + P(q2, D21)
//   sigmast2pt     2 [S(q2, D12) + P(q2, D12) + P(q2, D21) + P(q1, D22)]
//                  + S(q1, D22)
// and baryon b = 0..15 is, in order: sigma (Tmixed, Cg5), lambda (Tmixed,
// Cg5), sigmast (Tmixed, Cgm), sigma (Tmixed, Cg5g4), lambda (Tmixed,
// Cg5g4), sigmast (Tmixed, Cg4m), sigma (Tmixed, Cg5NR), lambda (Tmixed,
// Cg5NR), 4 x sigmast (Tmixed, CgmNR), sigma (Tunpol, Cg5), sigma (Tunpol,
// Cg5g4), sigma (Tunpol, Cg5NR), lambdaNaive (Tunpol, Cg5), xi (Tunpol,
// Cg5), lambdaNaive (Tunpol, Cg5) again, xi (Tmixed, Cg5).
//
// barhqlq(q1, q2, phases, barprop)  collective: barprop becomes the table
//     [b][p][t] (16 x numMom x Lt) of the momentum-projected time-slice sums
//     in natural time order.
// barhqlq(q1, q2, phases, t0, bc_spec, time_rev, xml, xml_group)
//     collective: writes the array group xml_group of 16 `elem` (baryon_num,
//     then momenta with sink_mom_num, sink_mom and barprop per momentum).
//     Entry k of barprop holds time slice (k + t0) mod Lt, negated for the
//     slices that wrapped past the lattice end when bc_spec < 0. With
//     time_rev and bc_spec = +-1 the backward correlators of the
//     propagators -(Gamma(7) q Gamma(7)) are added at the reflected slice
//     (subtracted past the source when bc_spec < 0) and each entry halved;
//     other bc_spec values take no backward pass. 0 <= t0 < Lt.
//
// Each site is visited once per call for all baryons, momenta and (with
// the backward pass) both directions; the table takes one global sum.
#ifndef VELTRA_BARHQLQ_W_H
#define VELTRA_BARHQLQ_W_H

#include <string>

#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

void barhqlq(const ZAM::LatticePropagator& propagator_1,
             const ZAM::LatticePropagator& propagator_2, const SftMom& phases,
             ZAM::multi3d<ZAM::Complex>& barprop);

void barhqlq(const ZAM::LatticePropagator& propagator_1,
             const ZAM::LatticePropagator& propagator_2, const SftMom& phases, int t0,
             int bc_spec, bool time_rev, ZAM::XMLWriter& xml, const std::string& xml_group);

}  // namespace Veltra

#endif
