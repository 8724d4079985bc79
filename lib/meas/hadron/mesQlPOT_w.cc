// The static-light potential correlators (see mesQlPOT_w.h).
#include "meas/hadron/mesQlPOT_w.h"

#include <vector>

#include "meas/hadron/mesQl_w.h"
#include "zam.h"
#include "zam_init.h"
#include "zam_stdio.h"

using Veltra::SftMom;
using Veltra::StaticQuark;
using Veltra::fromSource;
using Veltra::staticColorSpin;

namespace {

// Computes correlators of two static quarks on one time slice, each with its light propagator, and
// writes them as one XML group. The overload taking gauge links builds both StaticQuark objects
// and hands over to the other, which does the physics. That one forms the single-meson traces,
// moves the products holding the second static quark onto the sites of the first with translated,
// and contracts them for total spin 1 and 0. Each field then passes through fromSource into a Sums
// table (momentum, time), from which combined builds the averages, sums and differences.
typedef ZAM::multi2d<ZAM::Complex> Sums;

// F(x + d) for the spatial part of d.
ZAM::LatticePropagator translated(ZAM::LatticePropagator F, const ZAM::multi1d<int>& d) {
  // Each unit shift replaces F(x) by its neighbour's value, so |d[k]| shifts reach x + d: d = (2,
  // -1, 0) takes two forward shifts in direction 0 and one backward in direction 1. The fourth
  // component is ignored, so a separation in time would go unnoticed here.
  for (int k = 0; k < 3; ++k) {
    const int dir = d[k] > 0 ? ZAM::FORWARD : ZAM::BACKWARD;
    for (int n = 0; n < (d[k] > 0 ? d[k] : -d[k]); ++n) F = ZAM::shift(F, dir, k);
  }
  return F;
}

// factor * (sum of the terms with their signs), entry by entry.
Sums combined(double factor, std::initializer_list<std::pair<int, const Sums*>> terms) {
  // The list must not be empty, and the first table sets the extents used to index all the others.
  const Sums& first = *terms.begin()->second;
  Sums out(first.size2(), first.size1());
  for (int p = 0; p < first.size2(); ++p)
    for (int k = 0; k < first.size1(); ++k) {
      ZAM::RComplex<double> s(0.0, 0.0);
      // The sum starts from the first term itself rather than from 0.0, so that value enters
      // unrounded and keeps even a negative zero.
      bool started = false;
      for (const auto& t : terms) {
        const ZAM::RComplex<double>& v = (*t.second)(p, k).elem().elem().elem();
        if (!started)
          s = t.first > 0 ? v : ZAM::RComplex<double>(-v.real(), -v.imag());
        else
          s = t.first > 0 ? s + v : s - v;
        started = true;
      }
      out(p, k).elem().elem().elem() =
          factor == 1.0 ? s : ZAM::RComplex<double>(factor * s.real(), factor * s.imag());
    }
  return out;
}

}  // namespace

void SpinTranspose(const ZAM::LatticePropagator& in, ZAM::LatticePropagator& out) {
  out = transposeSpin(in);
}

void QlQlPOT(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticePropagator& S1,
             const ZAM::LatticePropagator& S2, const ZAM::multi1d<int>& s1,
             const ZAM::multi1d<int>& s2, const SftMom& phases, ZAM::XMLWriter& xml,
             const std::string& name) {
  // The set is checked before its slice count sizes the quarks; the overload called below checks
  // it again against each quark.
  Veltra::requireStaticTime("QlQlPOT", phases);
  const int Lt = phases.numTimeSlices();
  const StaticQuark Q1(u, s1, Lt);
  const StaticQuark Q2(u, s2, Lt);
  QlQlPOT(Q1, Q2, S1, S2, phases, xml, name);
}

void QlQlPOT(const StaticQuark& Q1, const StaticQuark& Q2, const ZAM::LatticePropagator& S1,
             const ZAM::LatticePropagator& S2, const SftMom& phases, ZAM::XMLWriter& xml,
             const std::string& name) {
  // A common slice is required because translated moves fields in space only and the single t0
  // orders the sums of both mesons.
  if (Q1.t0() != Q2.t0()) ZAM::fatal("Sources must be at the same time slice");
  Veltra::requireStaticTime("QlQlPOT", phases, Q1);
  Veltra::requireStaticTime("QlQlPOT", phases, Q2);
  const int t0 = Q1.t0();

  // The constant spin matrices.
  const ZAM::SpinMatrix one = ZAM::Real(1.0);
  const ZAM::SpinMatrix plus = one + ZAM::Gamma(8) * one;
  const ZAM::SpinMatrix spin12 = ZAM::Gamma(3) * one + ZAM::Gamma(11) * one;
  // P_up + P_down equals plus, which is twice the projector (1 + Gamma(8))/2. Hence (X + V)/2
  // below is the trace with that projector, the same contraction that Qlbar writes.
  const ZAM::SpinMatrix P_up = ZAM::Real(0.5) * (plus - timesI(spin12));
  const ZAM::SpinMatrix P_down = ZAM::Real(0.5) * (plus + timesI(spin12));
  const ZAM::SpinMatrix A = (ZAM::Real(0.5) * plus) * (ZAM::Gamma(5) * one);
  const ZAM::SpinMatrix At = transposeSpin(A);

  // Single mesons.
  const ZAM::LatticePropagator adjS1 = adj(S1);
  const ZAM::LatticePropagator adjS2 = adj(S2);
  const ZAM::LatticeComplex X = trace(staticColorSpin(Q1.Q, P_up) * adjS1);
  const ZAM::LatticeComplex V = trace(staticColorSpin(Q1.Q, P_down) * adjS1);
  const ZAM::LatticeComplex W = trace(staticColorSpin(Q2.Q, P_up) * adjS2);
  const ZAM::LatticeComplex Y = trace(staticColorSpin(Q2.Q, P_down) * adjS2);
  const Sums x = fromSource(phases, X, t0), v = fromSource(phases, V, t0);
  const Sums w = fromSource(phases, W, t0), y = fromSource(phases, Y, t0);
  const Sums meson1 = combined(0.5, {{1, &x}, {1, &v}});
  const Sums meson2 = combined(0.5, {{1, &w}, {1, &y}});
  ZARIR::cerr << "Done with single meson correlators \n";

  // The products of the second static quark, translated from s2 to s1.
  ZAM::multi1d<int> d(ZAM::Nd);
  // With the sources at 1 and 3 in direction 0, d[0] = 2, so the translated field at site 1 holds
  // the value from site 3 and both static lines lie on the same sites.
  for (int mu = 0; mu < ZAM::Nd; ++mu) d[mu] = Q2.source[mu] - Q1.source[mu];
  // The unit spin matrix leaves the static quarks' spin open, so one field serves every projector
  // below.
  const ZAM::LatticePropagator Q1s = staticColorSpin(Q1.Q, one);
  const ZAM::LatticePropagator Q2s = staticColorSpin(Q2.Q, one);
  // The product is translated as a whole, which evaluates the light propagator and the static
  // quark at the same site x + d and needs one chain of shifts instead of two.
  const ZAM::LatticePropagator N = translated(adjS2 * Q2s, d);
  ZARIR::cerr << " Done shifting q2 Q2\n";
  const ZAM::LatticePropagator G = translated(adjS1 * Q2s, d);
  ZARIR::cerr << " Done shifting q1 Q2\n";

  // Total spin 1: tr(P Q1 S1^+) is X (or V), P and Q1 acting on different
  // indices.
  const ZAM::LatticeComplex B = X * trace(P_up * N);
  const ZAM::LatticeComplex Bm = V * trace(P_down * N);
  // A single trace runs through both static quarks: S1 ends on the second line (inside G) and S2
  // on the first. The light quarks are thus exchanged relative to B, which brings the minus sign.
  const ZAM::LatticeComplex E = -trace(Q1s * G * P_up * adjS2 * P_up);
  const ZAM::LatticeComplex Em = -trace(Q1s * G * P_down * adjS2 * P_down);
  const Sums b = fromSource(phases, B, t0), bm = fromSource(phases, Bm, t0);
  const Sums e = fromSource(phases, E, t0), em = fromSource(phases, Em, t0);
  ZARIR::cerr << " Done with S=1 correlators\n";

  // Total spin 0.
  ZAM::LatticePropagator Nt, adjS2t;
  SpinTranspose(N, Nt);
  SpinTranspose(adjS2, adjS2t);
  // Tracing colour separately for each meson leaves two spin matrices that only A and its
  // transpose connect; D below instead keeps one colour trace through both mesons.
  const ZAM::LatticeSpinMatrix left = traceColor(adjS1 * Q1s);
  const ZAM::LatticeSpinMatrix right = traceColor(Nt);
  const ZAM::LatticeComplex Z = traceSpin(left * A * right * At);
  const ZAM::LatticeComplex D = -trace(G * A * adjS2t * Q1s * A);
  const Sums z = fromSource(phases, Z, t0), dd = fromSource(phases, D, t0);
  ZARIR::cerr << " Done with S=0 correlators\n";

  // The exchange terms enter with opposite signs in the two combinations: b = 4, bm = 2, e = 1, em
  // = 1 give 4 here and 2 in i0s1. The half averages the up and down projections; spin 0 has a
  // single projection and takes factor 1.
  const Sums i1s1 = combined(0.5, {{1, &b}, {1, &bm}, {1, &e}, {1, &em}});
  const Sums i0s1 = combined(0.5, {{1, &b}, {1, &bm}, {-1, &e}, {-1, &em}});
  const Sums i1s0 = combined(1.0, {{1, &z}, {1, &dd}});
  const Sums i0s0 = combined(1.0, {{1, &z}, {-1, &dd}});

  // The order of this table is the order of the entries in the XML group.
  const std::pair<const char*, const Sums*> written[] = {
      {"Meson1U", &x},  {"Meson1D", &v},  {"Meson2U", &w},  {"Meson2D", &y},
      {"Meson1", &meson1}, {"Meson2", &meson2}, {"A1S1Sp1", &b}, {"A1S1Sm1", &bm},
      {"A2S1Sp1", &e},  {"A2S1Sm1", &em}, {"A1S0", &z},     {"A2S0", &dd},
      {"I1S1", &i1s1},  {"I0S1", &i0s1},  {"I1S0", &i1s0},  {"I0S0", &i0s0}};
  ZAM::push(xml, name);
  for (const auto& c : written) Veltra::writeFirstMomentum(xml, c.first, *c.second);
  ZAM::pop(xml);
}
