// The Schroedinger-functional fermion boundary conditions: the links of the
// boundary slices fixed to boundary links (those of a gauge twin, with the
// fermion angles theta as phases on the directions other than decay_dir),
// and fermion fields set to zero on the boundary sites.
//
// SchrFermBCParams (a declared record, core/param_record.h; as read only, no
// defaults)
//  loop_extent, SchrPhiMult, decay_dir  as for SchrGaugeBCParams (the gauge
//               twin reads the same elements for itself)
//  theta        multi1d<Real>: entry k the angle of the k-th direction other
//               than decay_dir, in increasing direction order
//  SchrFermBCParams(xml, path), read(xml, path, p)  collective: SchrPhiMult,
//      decay_dir, loop_extent and theta, in this order, all required
//      (reader failures pass to the caller). A decay_dir outside 0..3 ends
//      the job with "SchrFermBCParams: Invalid value for decay_dir. Should
//      be between 0 and 3  but is D", a theta of fewer than 3 entries with
//      "SchrFermBCParams: Invalid size for theta. Should be at least 3  but
//      is N"; entries after the third are not used.
//  write(xml, name, p)  the group `name` holding the four in that order.
//
// SchrFermBC: a WilsonTypeFermBC over the link masks lSFmask(), the boundary
//  links SFBndFld() and the fermion mask lSFmaskF() its kind stores.
//  modify(u)        u[mu] = SFBndFld()[mu] where lSFmask()[mu] holds.
//  zero(f)          zero matrices where lSFmask()[mu] holds.
//  nontrivialP()    true.
//  modifyF(psi), modifyF(psi, s)  psi = 0 where lSFmaskF() holds, on the
//                   whole lattice (the subset is not consulted).
//  modifyF of an array of fields: "not implemented", end of the job.
//
// SchrSFFermBC: the base of the five kinds.
//  getDecayMin(), getDecayMax()  the time slices between the boundaries:
//      0 and L - 2 for loop_extent 1, 1 and L - 3 for loop_extent 2 (L the
//      extent along getDir()); another extent prints "getDecayMin: unsupport
//      max extent" (or getDecayMax) and ends the job through ZAM::fatal.
//  initBnd(fld, lmask, fmask, gfld, gmask)  the standard set-up from the
//      gauge twin's boundary links gfld and masks gmask: fmask = gmask[m], m
//      the smallest direction other than d = getDir(); lmask = gmask; fld =
//      gfld, each direction mu != d multiplied on every site by exp(i twopi
//      theta_k / L_mu), k counting those directions from 0. Node-local.
#ifndef VELTRA_SCHROEDINGER_FERMBC_H
#define VELTRA_SCHROEDINGER_FERMBC_H

#include <string>

#include "actions/ferm/fermbcs/fermbc.h"
#include "core/param_record.h"

namespace Veltra {

struct SchrFermBCParams {
  SchrFermBCParams() {}
  SchrFermBCParams(ZAM::XMLReader& xml, const std::string& path) { readRecord(xml, path, *this); }

  int loop_extent;
  ZAM::Real SchrPhiMult;
  int decay_dir;
  ZAM::multi1d<ZAM::Real> theta;

  static const RecordLayout<SchrFermBCParams>& layout();
};
VELTRA_RECORD_IO(SchrFermBCParams)

class SchrFermBC : public WilsonTypeFermBC {
 public:
  ~SchrFermBC() override {}

  void modify(LinkFields& u) const override;
  void zero(LinkFields& u) const override;
  bool nontrivialP() const override { return true; }
  void modifyF(ZAM::LatticeFermion& psi) const override;
  void modifyF(ZAM::LatticeFermion& psi, const ZAM::OrderedSubset& s) const override;
  void modifyF(ZAM::multi1d<ZAM::LatticeFermion>& psi) const override;
  void modifyF(ZAM::multi1d<ZAM::LatticeFermion>& psi, const ZAM::OrderedSubset& s) const override;

  virtual int getDir() const = 0;
  virtual int getDecayMin() const = 0;
  virtual int getDecayMax() const = 0;
  virtual const ZAM::LatticeBoolean& lSFmaskF() const = 0;
  virtual const ZAM::multi1d<ZAM::LatticeBoolean>& lSFmask() const = 0;
  virtual const LinkFields& SFBndFld() const = 0;
  virtual int getMaxExtent() const = 0;
};

class SchrSFFermBC : public SchrFermBC {
 public:
  ~SchrSFFermBC() override {}
  int getDecayMin() const override;
  int getDecayMax() const override;
  virtual void initBnd(LinkFields& SFBndFld, ZAM::multi1d<ZAM::LatticeBoolean>& lSFmask,
                       ZAM::LatticeBoolean& lSFmaskF, const LinkFields& gaugeSFBndFld,
                       const ZAM::multi1d<ZAM::LatticeBoolean>& gaugeLSFmask) const;
  virtual const ZAM::multi1d<ZAM::Real>& getTheta() const = 0;
};

}  // namespace Veltra

#endif
