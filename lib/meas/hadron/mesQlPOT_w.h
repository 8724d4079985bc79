// The static-light potential correlators: two static quarks at the source
// points s1 and s2 of one time slice, each with a light propagator from
// its own source (S1 from s1, S2 from s2).
//
// With Q1, Q2 the static quarks (barQll_w.h), F^+ the adjoint in spin and
// colour, F^T the spin transpose, tr the trace over spin and colour, tr_c
// and tr_s the colour and the spin trace, and the spin matrices
//   P_up   = (1/2)[(1 + Gamma(8)) - i (Gamma(3) + Gamma(11))],
//   P_down = (1/2)[(1 + Gamma(8)) + i (Gamma(3) + Gamma(11))],
//   A      = (1/2)(1 + Gamma(8)) Gamma(5),
// and T_d[F](x) = F(x + d) the translation by the spatial separation
// d = s2 - s1 (|d_k| unit shifts in direction k = 0, 1, 2, forward for
// d_k > 0 and backward for d_k < 0; time is never shifted), the
// correlator fields are
//   single mesons  X = tr(Q1 P_up S1^+), V = tr(Q1 P_down S1^+),
//                  W = tr(Q2 P_up S2^+), Y = tr(Q2 P_down S2^+);
//   with N = T_d[S2^+ Q2] and G = T_d[S1^+ Q2]:
//   spin 1         B = tr(P_up Q1 S1^+) tr(P_up N), Bm the same with P_down,
//                  E = -tr(Q1 G P_up S2^+ P_up), Em the same with P_down;
//   spin 0         Z = tr_s[tr_c(S1^+ Q1) A tr_c(N^T) A^T],
//                  D = -tr(G A (S2^+)^T Q1 A).
// Each is summed per momentum and time slice and ordered from the common
// source slice (fromSource, barQll_w.h).
//
//  QlQlPOT(u, S1, S2, s1, s2, phases, xml, name)  writes the group name
//      holding, each the row of the set's first momentum (Lt elem with re
//      and im), in this order: Meson1U X, Meson1D V, Meson2U W, Meson2D Y,
//      Meson1 (X + V)/2, Meson2 (W + Y)/2, A1S1Sp1 B, A1S1Sm1 Bm, A2S1Sp1 E,
//      A2S1Sm1 Em, A1S0 Z, A2S0 D, I1S1 (B + Bm + E + Em)/2,
//      I0S1 (B + Bm - E - Em)/2, I1S0 Z + D, I0S0 Z - D. Between the steps
//      it prints on the error stream "Done with single meson correlators ",
//      " Done shifting q2 Q2", " Done shifting q1 Q2", " Done with S=1
//      correlators" and " Done with S=0 correlators". Sources on different
//      time slices end the job through ZAM::fatal ("Sources must be at the
//      same time slice") before anything is computed; the set's decay
//      direction must be 3 (requireStaticTime). Collective.
//  QlQlPOT(Q1, Q2, S1, S2, phases, xml, name)  the same from static quarks
//      already built (over the set's Lt slices).
//  SpinTranspose(in, out)  out[a][b] = in[b][a] for the spin indices, the
//      colour matrices unchanged.
#ifndef VELTRA_MESQLPOT_W_H
#define VELTRA_MESQLPOT_W_H

#include <string>

#include "meas/hadron/barQll_w.h"
#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

void QlQlPOT(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticePropagator& S1,
             const ZAM::LatticePropagator& S2, const ZAM::multi1d<int>& s1,
             const ZAM::multi1d<int>& s2, const Veltra::SftMom& phases, ZAM::XMLWriter& xml,
             const std::string& name);

void QlQlPOT(const Veltra::StaticQuark& Q1, const Veltra::StaticQuark& Q2,
             const ZAM::LatticePropagator& S1, const ZAM::LatticePropagator& S2,
             const Veltra::SftMom& phases, ZAM::XMLWriter& xml, const std::string& name);

void SpinTranspose(const ZAM::LatticePropagator& in, ZAM::LatticePropagator& out);

#endif
