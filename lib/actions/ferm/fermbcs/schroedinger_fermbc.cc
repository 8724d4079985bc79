// The Schroedinger-functional fermion boundary-condition base and its
// parameters (see schroedinger_fermbc.h).
#include "actions/ferm/fermbcs/schroedinger_fermbc.h"

#include <cmath>

#include "actions/gauge/gaugebcs/param_checks.h"
#include "actions/gauge/gaugebcs/schroedinger_gaugebc.h"
#include "util/gauge/subset_sites.h"
#include "veltra_constants.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::LatticeBoolean;
using ZAM::LatticeFermion;
using ZAM::multi1d;

SchrFermBCParams::SchrFermBCParams(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  ZAM::read(paramtop, "SchrPhiMult", SchrPhiMult);
  ZAM::read(paramtop, "decay_dir", decay_dir);
  ZAM::read(paramtop, "loop_extent", loop_extent);
  ZAM::read(paramtop, "theta", theta);
  // The direction picks the phase directions and the extent of the slice
  // range; theta is indexed for each of the other three directions.
  checkDirection("SchrFermBCParams", "decay_dir", decay_dir);
  if (theta.size() < ZAM::Nd - 1)
    ZAM::fatal(invalidParamText("SchrFermBCParams", "size for theta",
                                "at least " + std::to_string(ZAM::Nd - 1), theta.size()));
}

void read(ZAM::XMLReader& xml, const std::string& path, SchrFermBCParams& p) {
  p = SchrFermBCParams(xml, path);
}

void write(ZAM::XMLWriter& xml, const std::string& name, const SchrFermBCParams& p) {
  ZAM::push(xml, name);
  ZAM::write(xml, "SchrPhiMult", p.SchrPhiMult);
  ZAM::write(xml, "decay_dir", p.decay_dir);
  ZAM::write(xml, "loop_extent", p.loop_extent);
  ZAM::write(xml, "theta", p.theta);
  ZAM::pop(xml);
}

void SchrFermBC::modify(LinkFields& u) const { copyMasked(u, lSFmask(), SFBndFld()); }

void SchrFermBC::zero(LinkFields& u) const { zeroMasked(u, lSFmask()); }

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
      ZAM::fatal("getDecayMin", ": unsupport max extent");
  }
}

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

  lSFmaskF = gaugeLSFmask[d == 0 ? 1 : 0];

  int k = 0;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    SFBndFld[mu] = gaugeSFBndFld[mu];
    lSFmask[mu] = gaugeLSFmask[mu];
    if (mu == d) continue;
    const double phi = (twopi * toDouble(theta[k])) / double(ZAM::Layout::lattSize()[mu]);
    SFBndFld[mu] *= ZAM::cmplx(ZAM::Real(std::cos(phi)), ZAM::Real(std::sin(phi)));
    ++k;
  }
}

}  // namespace Veltra
