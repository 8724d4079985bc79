// Transfers between colour vectors, fermions and propagators (see
// transf.h): whole-lattice peeks and pokes, one spin component at a time.
#include "util/ferm/transf.h"

#include "zam.h"

namespace Veltra {

namespace {

// Every spin component j of psi from spin element (j, s) of P, colour
// column c; ns is the spin extent (4, or 1 for staggered fields).
template <class Prop, class Ferm, class ColorMat, class ColorVec>
void propToFermImpl(const Prop& P, Ferm& psi, int c, int s, int ns) {
  for (int j = 0; j < ns; ++j) {
    const ColorMat M = peekSpin(P, j, s);
    // The old component is only a starting value: the loop below replaces each of its Nc colours,
    // so nothing of the earlier psi survives.
    ColorVec v = peekSpin(psi, j);
    for (int i = 0; i < ZAM::Nc; ++i) pokeColor(v, peekColor(M, i, c), i);
    // v is a separate field, so psi changes only when it is poked back.
    pokeSpin(psi, v, j);
  }
}

// The reverse: colour column c of spin element (j, s) of P from spin
// component j of psi; everything else of P is kept.
template <class Ferm, class Prop, class ColorMat, class ColorVec>
void fermToPropImpl(const Ferm& psi, Prop& P, int c, int s, int ns) {
  for (int j = 0; j < ns; ++j) {
    // Unlike v in propToFermImpl, the starting value matters here. The loop below writes column c
    // alone, and the other colour columns return to P through M, so a blank M would erase them.
    ColorMat M = peekSpin(P, j, s);
    const ColorVec v = peekSpin(psi, j);
    for (int i = 0; i < ZAM::Nc; ++i) pokeColor(M, peekColor(v, i), i, c);
    // Only spin column s is written, one row j per pass, which keeps the other spin columns of P.
    pokeSpin(P, M, j, s);
  }
}

}  // namespace

// The staggered field has a single spin component, so index 0 covers the whole of b.
void CvToFerm(const ZAM::LatticeColorVectorF& a, ZAM::LatticeStaggeredFermionF& b) {
  pokeSpin(b, a, 0);
}
void CvToFerm(const ZAM::LatticeColorVectorF& a, ZAM::LatticeFermionF& b, int spin_index) {
  pokeSpin(b, a, spin_index);
}
// Spins 1 to 3 are not cleared, so a caller who wants a spinor with spin 0 alone must zero b
// first.
void CvToFerm(const ZAM::LatticeColorVector& a, ZAM::LatticeFermion& b) { pokeSpin(b, a, 0); }
void CvToFerm(const ZAM::LatticeColorVector& a, ZAM::LatticeFermion& b, int spin_index) {
  pokeSpin(b, a, spin_index);
}

// The template arguments are spelled out because ColorMat and ColorVec appear in no function
// parameter and cannot be deduced. All four types must share one precision.
void PropToFerm(const ZAM::LatticePropagatorF& P, ZAM::LatticeFermionF& psi, int color_index,
                int spin_index) {
  propToFermImpl<ZAM::LatticePropagatorF, ZAM::LatticeFermionF, ZAM::LatticeColorMatrixF,
                 ZAM::LatticeColorVectorF>(P, psi, color_index, spin_index, ZAM::Ns);
}
void PropToFerm(const ZAM::LatticePropagator& P, ZAM::LatticeFermion& psi, int color_index,
                int spin_index) {
  propToFermImpl<ZAM::LatticePropagator, ZAM::LatticeFermion, ZAM::LatticeColorMatrix,
                 ZAM::LatticeColorVector>(P, psi, color_index, spin_index, ZAM::Ns);
}
// The template list starts with the fermion type here, the reverse of propToFermImpl, following
// the order of source and destination.
void FermToProp(const ZAM::LatticeFermionF& psi, ZAM::LatticePropagatorF& P, int color_index,
                int spin_index) {
  fermToPropImpl<ZAM::LatticeFermionF, ZAM::LatticePropagatorF, ZAM::LatticeColorMatrixF,
                 ZAM::LatticeColorVectorF>(psi, P, color_index, spin_index, ZAM::Ns);
}
// Each call fills one column, so a complete propagator takes 3 x 4 = 12 calls, one for each pair
// of colour and spin index.
void FermToProp(const ZAM::LatticeFermion& psi, ZAM::LatticePropagator& P, int color_index,
                int spin_index) {
  fermToPropImpl<ZAM::LatticeFermion, ZAM::LatticePropagator, ZAM::LatticeColorMatrix,
                 ZAM::LatticeColorVector>(psi, P, color_index, spin_index, ZAM::Ns);
}

// Spin column 0 and a spin extent of 1 reduce the shared loop to one pass that copies the Nc
// colours.
void PropToFerm(const ZAM::LatticeStaggeredPropagatorF& P, ZAM::LatticeStaggeredFermionF& chi,
                int color_index) {
  propToFermImpl<ZAM::LatticeStaggeredPropagatorF, ZAM::LatticeStaggeredFermionF,
                 ZAM::LatticeColorMatrixF, ZAM::LatticeColorVectorF>(P, chi, color_index, 0, 1);
}
void PropToFerm(const ZAM::LatticeStaggeredPropagator& P, ZAM::LatticeStaggeredFermion& chi,
                int color_index) {
  propToFermImpl<ZAM::LatticeStaggeredPropagator, ZAM::LatticeStaggeredFermion,
                 ZAM::LatticeColorMatrix, ZAM::LatticeColorVector>(P, chi, color_index, 0, 1);
}
// With no spin index to run over, one call per colour index fills the whole propagator.
void FermToProp(const ZAM::LatticeStaggeredFermionF& chi, ZAM::LatticeStaggeredPropagatorF& P,
                int color_index) {
  fermToPropImpl<ZAM::LatticeStaggeredFermionF, ZAM::LatticeStaggeredPropagatorF,
                 ZAM::LatticeColorMatrixF, ZAM::LatticeColorVectorF>(chi, P, color_index, 0, 1);
}
void FermToProp(const ZAM::LatticeStaggeredFermion& chi, ZAM::LatticeStaggeredPropagator& P,
                int color_index) {
  fermToPropImpl<ZAM::LatticeStaggeredFermion, ZAM::LatticeStaggeredPropagator,
                 ZAM::LatticeColorMatrix, ZAM::LatticeColorVector>(chi, P, color_index, 0, 1);
}

}  // namespace Veltra
