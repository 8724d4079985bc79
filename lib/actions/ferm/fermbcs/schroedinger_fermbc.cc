// The Schroedinger-functional fermion boundary-condition base and its
// parameters (see schroedinger_fermbc.h).
#include "actions/ferm/fermbcs/schroedinger_fermbc.h"

#include <cmath>

#include "actions/gauge/gaugebcs/schroedinger_gaugebc.h"
#include "core/veltra_constants.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::LatticeBoolean;
using ZAM::LatticeFermion;
using ZAM::multi1d;

// The layout is a function-local static, built on the first call and shared by later ones. The
// size check accepts a theta longer than Nd - 1, since initBnd reads just the first Nd - 1
// entries.
const RecordLayout<SchrFermBCParams>& SchrFermBCParams::layout() {
  using P = SchrFermBCParams;
  // The gauge twin's three elements, then theta, indexed for each of the
  // three directions other than decay_dir.
  static const RecordLayout<P> l = schrBoundaryLayout<P>("SchrFermBCParams")
                                       .member("theta", &P::theta)
                                       .check(checks::sizeAtLeast<ZAM::Real>(ZAM::Nd - 1))
                                       .check(checks::each(checks::finite<ZAM::Real>()));
  return l;
}

void SchrFermBC::modify(LinkFields& u) const { copyMasked(u, lSFmask(), SFBndFld()); }

void SchrFermBC::zero(LinkFields& u) const { zeroMasked(u, lSFmask()); }

// copymask overwrites psi with the zero field where the mask holds and leaves the other sites as
// they were, so applying it again changes nothing.
void SchrFermBC::modifyF(LatticeFermion& psi) const {
  LatticeFermion z;
  z = ZAM::zero;
  ZAM::copymask(psi, lSFmaskF(), z);
}

// The boundary sites are zeroed wherever they lie, inside the subset or not.
void SchrFermBC::modifyF(LatticeFermion& psi, const ZAM::OrderedSubset&) const { modifyF(psi); }

void SchrFermBC::modifyF(multi1d<LatticeFermion>&) const { ZAM::fatal("not implemented"); }

void SchrFermBC::modifyF(multi1d<LatticeFermion>&, const ZAM::OrderedSubset&) const {
  ZAM::fatal("not implemented");
}

int SchrSFFermBC::getDecayMin() const {
  switch (getMaxExtent()) {
    case 1:
      return 0;
    case 2:
      return 1;
    default:
      // The job ends here, so this branch needs no return value.
      ZAM::fatal("getDecayMin", ": unsupport max extent");
  }
}

// For an extent of 16 along the decay direction this gives 14 with loop_extent 1 and 13 with
// loop_extent 2.
int SchrSFFermBC::getDecayMax() const {
  const int L = ZAM::Layout::lattSize()[getDir()];
  switch (getMaxExtent()) {
    case 1:
      return L - 2;
    case 2:
      return L - 3;
    default:
      ZAM::fatal("getDecayMax", ": unsupport max extent");
  }
}

void SchrSFFermBC::initBnd(LinkFields& SFBndFld, multi1d<LatticeBoolean>& lSFmask,
                           LatticeBoolean& lSFmaskF, const LinkFields& gaugeSFBndFld,
                           const multi1d<LatticeBoolean>& gaugeLSFmask) const {
  const int d = getDir();
  const multi1d<ZAM::Real>& theta = getTheta();
  SFBndFld.resize(ZAM::Nd);
  lSFmask.resize(ZAM::Nd);

  // The fermion mask is taken from the link mask of a direction other than d: direction 1 if d is
  // 0, otherwise direction 0.
  lSFmaskF = gaugeLSFmask[d == 0 ? 1 : 0];

  // k counts only the directions that carry an angle, so it lags mu by one after d. With d = 1,
  // directions 0, 2 and 3 use theta[0], theta[1] and theta[2].
  int k = 0;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    SFBndFld[mu] = gaugeSFBndFld[mu];
    lSFmask[mu] = gaugeLSFmask[mu];
    // The skip comes after the copies, so the decay direction still gets its links and mask, but
    // no phase, and uses up no theta entry.
    if (mu == d) continue;
    // The angle is spread evenly over the links of the direction. With theta 0.5 and extent 8 each
    // link turns by pi/8, and the eight links of a full loop together by pi.
    const double phi = (twopi * toDouble(theta[k])) / double(ZAM::Layout::lattSize()[mu]);
    // The phase goes on every site of the boundary field, masked or not. Only the masked links
    // reach a gauge field, through the copy in modify.
    SFBndFld[mu] *= ZAM::cmplx(ZAM::Real(std::cos(phi)), ZAM::Real(std::sin(phi)));
    ++k;
  }
}

}  // namespace Veltra
