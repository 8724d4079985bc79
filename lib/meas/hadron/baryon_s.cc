// The staggered nucleon contraction (see baryon_s.h).
#include "meas/hadron/baryon_s.h"

#include <array>
#include <iostream>

#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"

namespace Veltra {

namespace {

// The negative of the Levi-Civita symbol.
int eps(int a, int b, int c) {
  if ((a == 0 && b == 1 && c == 2) || (a == 1 && b == 2 && c == 0) || (a == 2 && b == 0 && c == 1))
    return -1;
  if ((a == 0 && b == 2 && c == 1) || (a == 1 && b == 0 && c == 2) || (a == 2 && b == 1 && c == 0))
    return 1;
  return 0;
}

// The nine colour elements of a matrix field, element (i, j) at 3 i + j:
// taken once so that the many products of a contraction reuse them.
typedef std::array<ZAM::LatticeComplex, 9> Elements;

Elements elementsOf(const ZAM::LatticeColorMatrix& m) {
  Elements e;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[3 * i + j] = ZAM::peekColor(m, i, j);
  return e;
}

// Adds to G, so the caller must start it from a value such as zero. The pairs (i1,i2), (i3,i4) and
// (i5,i6) are row and column, each 0..2, and belong to M3, M1 and M2, not to the matrices in
// argument order.
void contract(ZAM::LatticeComplex& G, const Elements& M1, const Elements& M2, const Elements& M3,
              int i1, int i2, int i3, int i4, int i5, int i6, int s) {
  if (s == 1)
    G += M3[3 * i1 + i2] * (M1[3 * i3 + i4] * M2[3 * i5 + i6]);
  else if (s == -1)
    G -= M3[3 * i1 + i2] * (M1[3 * i3 + i4] * M2[3 * i5 + i6]);
}

// A staggered propagator has a single spin component, so element (0, 0) is the whole colour
// matrix.
ZAM::LatticeColorMatrix colourMatrix(const ZAM::LatticeStaggeredPropagator& q) {
  ZAM::LatticeColorMatrix m;
  m = ZAM::peekSpin(q, 0, 0);
  return m;
}

// det Q at every site, as the sum over eps of Q(j,0) (Q(k,1) Q(i,2)).
ZAM::LatticeComplex determinant(const ZAM::LatticeStaggeredPropagator& q) {
  const Elements Q = elementsOf(colourMatrix(q));
  ZAM::LatticeComplex G = ZAM::zero;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) {
        // The order (i, k, j) undoes the negative sign of eps, which stands alone here and not in
        // a pair. For j = 0, k = 1, i = 2 the call is eps(2,1,0) = +1, so the diagonal product
        // Q(0,0) Q(1,1) Q(2,2) is added, as a determinant needs.
        const int e = eps(i, k, j);
        if (e == 0) continue;
        const ZAM::LatticeComplex term = Q[3 * j + 0] * (Q[3 * k + 1] * Q[3 * i + 2]);
        if (e > 0)
          G += term;
        else
          G -= term;
      }
  return G;
}

// The source slice of t_srce along j_decay, checked against the lattice.
int sourceSlice(const ZAM::multi1d<int>& t_srce, int j_decay) {
  // The direction and the number of entries are tested first because the lines below index with
  // j_decay.
  if (j_decay < 0 || j_decay >= ZAM::Nd) ZAM::fatal("baryon_s: invalid j_decay = ", j_decay);
  if (t_srce.size() != ZAM::Nd)
    ZAM::fatal("baryon_s: the source position has ", t_srce.size(), " entries instead of ",
               ZAM::Nd);
  const int t0 = t_srce[j_decay];
  const int Lt = ZAM::Layout::lattSize()[j_decay];
  if (t0 < 0 || t0 >= Lt)
    ZAM::fatal("baryon_s: the source time ", t0, " is outside the time slices 0..", Lt - 1);
  return t0;
}

// G restricted to the sites whose coordinates other than j_decay are all
// even (when even_only), summed per slice and ordered from the source.
void sliceSums(const ZAM::LatticeComplex& G, bool even_only, ZAM::multi1d<ZAM::Complex>& barprop,
               const ZAM::multi1d<int>& t_srce, int j_decay, int bc_spec) {
  const int t0 = sourceSlice(t_srce, j_decay);
  ZAM::UnorderedSet slices;
  slices.make(TimeSliceFunc(j_decay));
  ZAM::multi1d<ZAM::Complex> h;
  if (even_only) {
    // Starts true and is narrowed by each direction except j_decay, so one odd coordinate is
    // enough to drop a site.
    ZAM::LatticeBoolean even = true;
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      if (mu == j_decay) continue;
      even = even && ((ZAM::Layout::latticeCoordinate(mu) & ZAM::Integer(1)) == ZAM::Integer(0));
    }
    const ZAM::LatticeComplex nothing = ZAM::zero;
    ZAM::LatticeComplex selected;
    selected = ZAM::where(even, G, nothing);
    h = ZAM::sumMulti(selected, slices);
  } else {
    h = ZAM::sumMulti(G, slices);
  }
  const int Lt = ZAM::Layout::lattSize()[j_decay];
  barprop.resize(Lt);
  for (int t = 0; t < Lt; ++t) {
    // Adding Lt keeps the left operand of % positive, since t - t0 is at least 1 - Lt. With Lt = 8
    // and t0 = 6, slice 1 goes to (1 - 6 + 8) % 8 = 3, three steps after the source across the
    // lattice end.
    const int t_eff = (t - t0 + Lt) % Lt;
    // Slices with t < t0 are reached by wrapping past the last slice, so only they take the
    // boundary sign: in the same case with bc_spec = -1, barprop[3] = -h[1] but barprop[1] = h[7].
    if (bc_spec < 0 && t < t0)
      barprop[t_eff] = -h[t];
    else
      barprop[t_eff] = h[t];
  }
}

}  // namespace

void lower_contract(ZAM::LatticeComplex& G, const ZAM::LatticeColorMatrix& M1,
                    const ZAM::LatticeColorMatrix& M2, const ZAM::LatticeColorMatrix& M3, int i1,
                    int i2, int i3, int i4, int i5, int i6, int s1, int s2) {
  contract(G, elementsOf(M1), elementsOf(M2), elementsOf(M3), i1, i2, i3, i4, i5, i6, s1 * s2);
}

void baryon_s(const ZAM::LatticeStaggeredPropagator& quark_propagator_1,
              const ZAM::LatticeStaggeredPropagator& quark_propagator_2,
              const ZAM::LatticeStaggeredPropagator& quark_propagator_3,
              ZAM::multi1d<ZAM::Complex>& barprop, const ZAM::multi1d<int>& t_srce, int j_decay,
              int bc_spec) {
  ZAM::StopWatch swatch;
  swatch.reset();
  swatch.start();
  // The result is dropped: the call makes a bad source end the job before the costly contraction
  // and not after it, in sliceSums.
  sourceSlice(t_srce, j_decay);
  const Elements Q1 = elementsOf(colourMatrix(quark_propagator_1));
  const Elements Q2 = elementsOf(colourMatrix(quark_propagator_2));
  const Elements Q3 = elementsOf(colourMatrix(quark_propagator_3));

  ZAM::LatticeComplex G = ZAM::zero;
  int wick_contractions = 0;
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c)
      for (int b = 0; b < 3; ++b)
        for (int ap = 0; ap < 3; ++ap)
          for (int cp = 0; cp < 3; ++cp)
            for (int bp = 0; bp < 3; ++bp) {
              // Each factor is non-zero for 6 of its 27 index triples, so 36 of the 729 passes go
              // on to the contractions.
              const int w = eps(a, b, c) * eps(ap, bp, cp);
              if (w == 0) continue;
              ++wick_contractions;
              // The sink colours stay put, cp on Q3, bp on Q1 and ap on Q2, while the source
              // colours run through all six orders. Each line differs from the one before by one
              // swap, hence the alternating sign. With three equal propagators each line adds up
              // to 6 det Q over the loops.
              contract(G, Q1, Q2, Q3, cp, c, bp, b, ap, a, w);
              contract(G, Q1, Q2, Q3, cp, c, bp, a, ap, b, -w);
              contract(G, Q1, Q2, Q3, cp, b, bp, a, ap, c, w);
              contract(G, Q1, Q2, Q3, cp, b, bp, c, ap, a, -w);
              contract(G, Q1, Q2, Q3, cp, a, bp, c, ap, b, w);
              contract(G, Q1, Q2, Q3, cp, a, bp, b, ap, c, -w);
            }
  // Every node says it: the count is the same everywhere.
  std::cout << "Number of Wick contractions " << wick_contractions << std::endl;

  sliceSums(G, true, barprop, t_srce, j_decay, bc_spec);
  swatch.stop();
  ZARIR::cout << "Baryon_s took " << swatch.getTimeInSeconds() << " secs" << std::endl;
}

void baryon_s(const ZAM::LatticeStaggeredPropagator& quark_propagator,
              ZAM::multi1d<ZAM::Complex>& barprop, const ZAM::multi1d<int>& t_srce, int j_decay,
              int bc_spec) {
  sourceSlice(t_srce, j_decay);
  sliceSums(determinant(quark_propagator), false, barprop, t_srce, j_decay, bc_spec);
}

void baryon_local_s(const ZAM::LatticeStaggeredPropagator& quark_propagator,
                    ZAM::multi1d<ZAM::Complex>& barprop, const ZAM::multi1d<int>& t_srce,
                    int j_decay, int bc_spec) {
  sourceSlice(t_srce, j_decay);
  // The even-site mask is the only difference from the one-propagator baryon_s: of a slice of 8 x
  // 8 x 8 sites, 64 of the 512 contribute.
  sliceSums(determinant(quark_propagator), true, barprop, t_srce, j_decay, bc_spec);
}

}  // namespace Veltra
