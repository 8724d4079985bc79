// Source fillers and noise (see source_fillers.h).
#include "meas/sources/source_fillers.h"

#include <cmath>

#include "core/veltra_constants.h"
#include "zam.h"

namespace Veltra {

namespace {

// Fills lattice fields with unit vectors or random phases, the raw material of quark sources. The
// point fillers check their indices, build the value of one site and hand it to putAt, which
// stores it on the owning node; the wall filler and the slice noise build a full field and mask it
// to one slice. The index checks cast to unsigned, so a negative index becomes a huge number and
// one comparison refuses both ends.
void checkColor(int color_index) {
  if (static_cast<unsigned>(color_index) >= static_cast<unsigned>(ZAM::Nc))
    ZAM::ZAM_error_exit("invalid color index");
}
void checkSpin(int spin_index, int ns) {
  if (static_cast<unsigned>(spin_index) >= static_cast<unsigned>(ns))
    ZAM::ZAM_error_exit("invalid spin index");
}

// Stores v at the site coord on the node that holds it.
template <class T>
void putAt(ZAM::OLattice<T>& a, const ZAM::multi1d<int>& coord, const T& v) {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  // The size is tested first, so the loop never reads a coordinate that is not there.
  bool inside = coord.size() == ZAM::Nd;
  for (int mu = 0; inside && mu < ZAM::Nd; ++mu) inside = coord[mu] >= 0 && coord[mu] < L[mu];
  if (!inside) {
    std::string c;
    for (int mu = 0; mu < coord.size(); ++mu) c += (mu ? " " : "") + std::to_string(coord[mu]);
    ZAM::fatal("srcfil: the site ", c, " is not a site of the lattice");
  }
  if (ZAM::Layout::nodeNumberOf(&coord[0]) == ZAM::Layout::nodeNumber())
    a.elem(ZAM::Layout::linearSiteIndexOf(&coord[0])) = v;
}

const ZAM::RComplex<double> one(1.0, 0.0);

// Per spin and colour, one whole-lattice draw for the real parts and one
// for the imaginary parts, each +1 above 0.5 and -1 elsewhere.
template <int ns, class F>
void z2Noise(F& a) {
  a = ZAM::zero;
  ZAM::LatticeReal re, im;
  const int V = ZAM::Layout::sitesOnNode();
  for (int s = 0; s < ns; ++s)
    for (int c = 0; c < ZAM::Nc; ++c) {
      // The order of the draws fixes the noise: swapping them, or the spin and colour loops, gives
      // other values from the same seed.
      ZAM::random(re);
      ZAM::random(im);
      for (int i = 0; i < V; ++i) {
        const double r = re.elem(i).elem().elem().elem();
        const double m = im.elem(i).elem().elem().elem();
        // Each component has squared modulus 2, not 1. For example r = 0.7 and m = 0.5 give 1 - i,
        // since 0.5 is not above the threshold.
        a.elem(i).elem(s).elem(c) =
            ZAM::RComplex<double>(r > 0.5 ? 1.0 : -1.0, m > 0.5 ? 1.0 : -1.0);
      }
    }
}

}  // namespace

void srcfil(ZAM::LatticeColorVector& a, const ZAM::multi1d<int>& coord, int color_index) {
  checkColor(color_index);
  ZAM::LatticeColorVector::Subtype_t v;
  // Clears the components not set below; putAt stores the whole site value, so what the site held
  // before is lost.
  zero_rep(v);
  v.elem().elem(color_index) = one;
  putAt(a, coord, v);
}

void srcfil(ZAM::LatticeStaggeredFermion& a, const ZAM::multi1d<int>& coord, int color_index) {
  checkColor(color_index);
  ZAM::LatticeStaggeredFermion::Subtype_t v;
  zero_rep(v);
  v.elem(0).elem(color_index) = one;
  putAt(a, coord, v);
}

void srcfil(ZAM::LatticeFermion& a, const ZAM::multi1d<int>& coord, int color_index,
            int spin_index) {
  checkColor(color_index);
  checkSpin(spin_index, ZAM::Ns);
  ZAM::LatticeFermion::Subtype_t v;
  zero_rep(v);
  v.elem(spin_index).elem(color_index) = one;
  putAt(a, coord, v);
}

void walfil(ZAM::LatticeFermion& a, int slice, int mu, int color_index, int spin_index) {
  checkColor(color_index);
  checkSpin(spin_index, ZAM::Ns);
  ZAM::LatticeFermion::Subtype_t v;
  zero_rep(v);
  v.elem(spin_index).elem(color_index) = one;
  ZAM::LatticeFermion unit;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) unit.elem(i) = v;
  const ZAM::LatticeFermion nothing(ZAM::zero);
  // Assigns every site, so the caller need not clear the field first.
  a = where(ZAM::Layout::latticeCoordinate(mu) == slice, unit, nothing);
}

void z2_src(ZAM::LatticeFermion& a) { z2Noise<ZAM::Ns>(a); }

void z2_src(ZAM::LatticeStaggeredFermion& a) { z2Noise<1>(a); }

void z2_src(ZAM::LatticeFermion& a, int slice, int mu) {
  ZAM::LatticeFermion noise;
  // Draws on the whole lattice although one slice is kept, so the generator advances equally for
  // any slice.
  z2Noise<ZAM::Ns>(noise);
  const ZAM::LatticeFermion nothing(ZAM::zero);
  a = where(ZAM::Layout::latticeCoordinate(mu) == slice, noise, nothing);
}

void zN_src(ZAM::LatticeFermion& a, int N) {
  a = ZAM::zero;
  const double theta = twopi / N;
  ZAM::LatticeReal r;
  const int V = ZAM::Layout::sitesOnNode();
  for (int s = 0; s < ZAM::Ns; ++s)
    for (int c = 0; c < ZAM::Nc; ++c) {
      ZAM::random(r);
      for (int i = 0; i < V; ++i) {
        // For r in [0, 1) k runs from 0 to N-1. With N = 4 and r = 0.6, N r = 2.4, k = 2 and the
        // angle is pi, giving -1.
        const double k = std::floor(N * r.elem(i).elem().elem().elem());
        a.elem(i).elem(s).elem(c) = ZAM::RComplex<double>(std::cos(theta * k), std::sin(theta * k));
      }
    }
}

}  // namespace Veltra
