// SU(2) subgroup extraction and embedding (see su2_subgroups.h).
#include "util/gauge/su2_subgroups.h"

#include <ostream>

#include "util/gauge/subset_sites.h"
#include "zam.h"
#include "zam_stdio.h"

namespace Veltra {

namespace {

// The colour pair of a subgroup index: pairs by distance, then by row.
void su2Pair(int index, int& i1, int& i2) {
  // n counts the pairs visited so far and d is their distance. Index 2 passes (0,1) at n = 0 and
  // (1,2) at n = 1, then d becomes 2 and n = 2 matches at i1 = 0, giving (0,2).
  int d = 0, n = -1;
  bool found = false;
  i1 = 0;
  while (d < ZAM::Nc - 1 && !found) {
    ++d;
    for (i1 = 0; i1 < ZAM::Nc - d; ++i1) {
      ++n;
      if (n == index) {
        found = true;
        // Leaves i1 at the match; found then ends the outer loop before d moves on, so i1 + d is
        // the partner.
        break;
      }
    }
  }
  if (!found) ZAM::ZAM_error_exit("Trouble with SU2 subgroup index");
  i2 = i1 + d;
}

template <class S>
void su2ExtractImpl(ZAM::multi1d<ZAM::LatticeReal>& r, const ZAM::LatticeColorMatrix& m,
                    int index, const S& s) {
  if (r.size() != 4) {
    ZAM::fatal("su2Extract: return result invalid size");
  }
  int i1, i2;
  su2Pair(index, i1, i2);
  // A unit matrix gives r = (2, 0, 0, 0), so callers must normalise before using r as
  // coefficients.
  r[0][s] = real(peekColor(m, i1, i1)) + real(peekColor(m, i2, i2));
  r[1][s] = imag(peekColor(m, i1, i2)) + imag(peekColor(m, i2, i1));
  r[2][s] = real(peekColor(m, i1, i2)) - real(peekColor(m, i2, i1));
  r[3][s] = imag(peekColor(m, i1, i1)) - imag(peekColor(m, i2, i2));
}

template <class S>
void sunFillImpl(ZAM::LatticeColorMatrix& x, const ZAM::multi1d<ZAM::LatticeReal>& a, int index,
                 const S& s) {
  int i1, i2;
  su2Pair(index, i1, i2);
  const ZAM::ColorMatrix one(1.0);
  // The pokes below touch only four elements, so the rest of the matrix has to be set to the unit
  // matrix first. The block has determinant a0^2 + a1^2 + a2^2 + a3^2; x is in SU(3) only if that
  // sum is 1.
  forSubsetSites(s, [&](int i) { x.elem(i) = one.elem(); });
  pokeColor(x[s], cmplx(a[0], a[3]), i1, i1);
  pokeColor(x[s], cmplx(a[2], a[1]), i1, i2);
  pokeColor(x[s], cmplx(-a[2], a[1]), i2, i1);
  pokeColor(x[s], cmplx(a[0], -a[3]), i2, i2);
}

}  // namespace

void su2Extract(ZAM::multi1d<ZAM::LatticeReal>& r, const ZAM::LatticeColorMatrix& m, int index,
                const ZAM::OrderedSubset& s) {
  su2ExtractImpl(r, m, index, s);
}
void su2Extract(ZAM::multi1d<ZAM::LatticeReal>& r, const ZAM::LatticeColorMatrix& m, int index,
                const ZAM::UnorderedSubset& s) {
  su2ExtractImpl(r, m, index, s);
}

void sunFill(ZAM::LatticeColorMatrix& x, const ZAM::multi1d<ZAM::LatticeReal>& a, int index,
             const ZAM::OrderedSubset& s) {
  sunFillImpl(x, a, index, s);
}
void sunFill(ZAM::LatticeColorMatrix& x, const ZAM::multi1d<ZAM::LatticeReal>& a, int index,
             const ZAM::UnorderedSubset& s) {
  sunFillImpl(x, a, index, s);
}

}  // namespace Veltra
