// The sixteen gamma traces of two propagators, momentum-projected on every
// time slice, in one pass over the sites: the inner loop of the building
// blocks.
//
// projectedGammaTraces(B, F, g, phases, negateFirstEight)  the table
//     T[i][k][t] = sum over the sites x of time slice t of
//                  phase_k(x) tr[B(x)^dagger Gamma(i) F(x) Gamma(g)]
//     for i = 0..15, the momenta k of `phases` and its time slices t, with
//     T[i] negated for i <= 7 when negateFirstEight is set (the time
//     reversal of the building blocks). Entry (i, k, t) is the complex
//     number at doubles 2 ((i nk + k) nt + t) of the result, the same on
//     every node. Gamma(i) and Gamma(g) act as the signed permutations they
//     are; the site pass reads each propagator once and the table takes
//     one global sum. Requires g in 0..15 (callers check their input).
//     Collective.
#ifndef VELTRA_GAMMA_TRACES_W_H
#define VELTRA_GAMMA_TRACES_W_H

#include <vector>

#include "util/ft/sftmom.h"
#include "zam_types.h"

namespace Veltra {

std::vector<double> projectedGammaTraces(const ZAM::LatticePropagator& B,
                                         const ZAM::LatticePropagator& F, int g,
                                         const SftMom& phases, bool negateFirstEight);

}  // namespace Veltra

#endif
