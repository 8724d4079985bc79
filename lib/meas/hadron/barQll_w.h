// The static (infinitely heavy) quark and the heavy-light-light baryons.
//
// The static quark from a source point x0 = (xs, t0) runs along direction
// 3: its propagator is a colour-matrix field that vanishes off the time
// line of xs and carries, at (xs, t) with t0 <= t < length,
//   Q(t) = [U_3(xs, t0) U_3(xs, t0 + 1) ... U_3(xs, t - 1)]^+ ,  Q(t0) = 1,
// and 0 on the slices before t0 and from length on (nothing wraps around
// the lattice); the source site holds 1 whatever length is. Under a gauge transformation g it goes to
// g(x) Q(x) g(x0)^+, as a light propagator from x0 does.
//
//  StaticQuark(u, source, length)  builds the propagator once by walking
//      the time line: the links U_3 of the line are brought to every node
//      (one message per link not on the primary node, then one broadcast),
//      every node forms the running product, and each node stores the
//      sites of the line it holds. The products are those of the
//      slice-by-slice recursion Q(t) = Q(t - 1) U_3(t - 1) followed by the
//      adjoint exactly (as numbers; only the signs of zeros can differ),
//      whatever the node grid. source must hold Nd
//      coordinates inside the lattice and 0 <= length <= the extent in
//      direction 3; otherwise the job ends with code 1 ("StaticQuark: ...").
//      Collective. The correlators of one source share one StaticQuark.
//  HeavyQuarkProp(Q, u, source, length)  Q = StaticQuark(u, source,
//      length).Q (every site overwritten). Collective.
//
// The correlators of a static quark take the time slices and the momentum
// phases from a momentum set, whose decay direction must then be 3, the
// static quark's time direction (else the job ends with code 1, "WHO: the
// static quark runs along direction 3; the momentum set's decay direction
// is N"), and the static quark must span the set's Lt slices.
//  requireStaticTime(who, phases)  the check of the set alone (it must
//      also hold a momentum); requireStaticTime(who, phases, quark) both.
//  fromSource(phases, K, t0)  the sums of the correlator field K at the
//      first momentum of the set, the one the correlators write: one row,
//      entry k the time slice (t0 + k) mod Lt. Collective.
//  writeFirstMomentum(xml, name, c)  the element name holding the Lt
//      entries of row 0 of c as elem with re and im.
//
// Heavy-light-light baryons, for the four diquark matrices G = Gamma(n):
// LambdaQ n = 5, SigmaQx n = 11, SigmaQy n = 8, SigmaQz n = 14. With the
// diquark T = quarkContract13(S1 G, G S2) and its spin trace
// D = traceSpin(T), the correlator field is K(x) = traceColor(Q(x) D(x)).
// quarkContract13 puts the free index of the epsilon over the sink colours
// of S1 and S2 in the column of D, so K is
//   sum over c, c', i, j, i', j' of eps(c, i, j) eps(c', i', j')
//       Q(x)[c][c'] (S1 G)[i][i'] (G S2)[j][j']
// (spins traced as above): the heavy quark's two colour indices meet the
// two epsilon tensors, and K is gauge invariant when S1 and S2 come from
// the static quark's source.
//  Qll(quark, S1, S2, phases, xml, name)  writes the group name holding
//      LambdaQ, SigmaQx, SigmaQy and SigmaQz, each the row of the set's
//      first momentum ordered from the static quark's t0 (Lt elem with re
//      and im). The other momenta are computed and not written. Collective.
//  Qll(u, S1, S2, source, phases, xml, name)  the same with a static quark
//      built here from u and source over the set's Lt slices.
//  Qll(u, S, source, phases, xml, name)  S1 = S2 = S.
#ifndef VELTRA_BARQLL_W_H
#define VELTRA_BARQLL_W_H

#include <string>

#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct StaticQuark {
  StaticQuark(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::multi1d<int>& source,
              int length);

  ZAM::LatticeColorMatrix Q;   // the propagator field
  ZAM::multi1d<int> source;    // x0, Nd coordinates
  int length;                  // the slices t0 .. length - 1 are filled
  int t0() const { return source[3]; }
};

void HeavyQuarkProp(ZAM::LatticeColorMatrix& Q, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                    const ZAM::multi1d<int>& source, int length);

void requireStaticTime(const std::string& who, const SftMom& phases);
void requireStaticTime(const std::string& who, const SftMom& phases, const StaticQuark& quark);

ZAM::multi2d<ZAM::Complex> fromSource(const SftMom& phases, const ZAM::LatticeComplex& K, int t0);

void writeFirstMomentum(ZAM::XMLWriter& xml, const std::string& name,
                        const ZAM::multi2d<ZAM::Complex>& c);

void Qll(const StaticQuark& quark, const ZAM::LatticePropagator& S1,
         const ZAM::LatticePropagator& S2, const SftMom& phases, ZAM::XMLWriter& xml,
         const std::string& name);

void Qll(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticePropagator& S1,
         const ZAM::LatticePropagator& S2, const ZAM::multi1d<int>& source, const SftMom& phases,
         ZAM::XMLWriter& xml, const std::string& name);

void Qll(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticePropagator& S,
         const ZAM::multi1d<int>& source, const SftMom& phases, ZAM::XMLWriter& xml,
         const std::string& name);

}  // namespace Veltra

#endif
