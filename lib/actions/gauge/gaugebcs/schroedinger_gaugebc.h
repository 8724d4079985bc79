// The Schroedinger-functional gauge boundary conditions: links on and next
// to the two time boundaries (the first and last slices along the decay
// direction) fixed to prescribed values.
//
// SchrGaugeBCParams (a declared record, core/param_record.h; every SF gauge
// and fermion BC reads it, the classical SF start builds it with its
// defaults)
//  loop_extent  1 or 2: how many slices next to each boundary are fixed
//               (default 1)
//  SchrPhiMult  multiplier of the boundary phases (default 1)
//  decay_dir    the time direction j of the boundaries (default 3)
//  SchrGaugeBCParams(xml, path), read(xml, path, p)  collective:
//      SchrPhiMult, decay_dir and loop_extent, in this order, all required,
//      below the element at path. Reader failures pass to the caller; a
//      decay_dir outside 0..3 ends the job with "SchrGaugeBCParams: Invalid
//      value for decay_dir. Should be between 0 and 3  but is D".
//      loop_extent is checked where the boundary field is built.
//  write(xml, path, p)  the group `path` holding SchrPhiMult, decay_dir and
//      loop_extent in this order.
// schrBoundaryLayout<R>(record)  the layout of those three entries, in that
//  order, for a record R with the three members (the fermion twin's record
//  goes on from it); the direction refusal names `record`.
//
// SchrGaugeBC: a GaugeBC described by a mask lSFmask()[mu] (true where the
//  direction-mu link is fixed) and a boundary field SFBndFld()[mu] (the fixed
//  values; only those at masked sites matter).
//  modify(u)  u[mu] = SFBndFld()[mu] where lSFmask()[mu] holds, for every
//             direction u and the mask have; other links unchanged.
//  zero(f)    the same with zero matrices: the force on fixed links goes.
//  nontrivialP() true. getDir() the decay direction.
//
// SchrSFGaugeBC: the kinds whose boundary field is the colour-diagonal
//  field of three phases per boundary (Phases_t: lower at t = 0, upper at
//  t = T, Nc = 3 entries each).
//  initBnd(fld, mask)  builds both arrays (resized to Nd) from getDir() j,
//      getMaxExtent() E and getPhases(); with N = L_j and t the coordinate
//      along j: masks as schrLinkMasks below; fld[j] = 1; T = N - 1 (E = 1)
//      or N - 2 (E = 2); every other direction k gets diag(exp(i phi_c))
//      with phi_c(t) = ((T - t) lower[c] + t upper[c]) / (T L_k).
//      Node-local.
//
// schrLinkMasks(j, E, mask)  mask resized to Nd: mask[j] true on t = N-1
//      (E = 1) or on t = 0, N-2, N-1 (E = 2); every other direction true on
//      t = 0, N-1 (E = 1) or t = 0, 1, N-2, N-1 (E = 2). Any other E prints
//      "SchrSFGaugeBC: unsupported igluetmp = E" and ends the job through
//      ZAM::fatal.
#ifndef VELTRA_SCHROEDINGER_GAUGEBC_H
#define VELTRA_SCHROEDINGER_GAUGEBC_H

#include <string>

#include "actions/gauge/gaugebcs/gaugebc.h"
#include "core/param_record.h"

namespace Veltra {

struct SchrGaugeBCParams {
  SchrGaugeBCParams() {}
  SchrGaugeBCParams(ZAM::XMLReader& xml, const std::string& path) { readRecord(xml, path, *this); }

  int loop_extent = 1;
  ZAM::Real SchrPhiMult = ZAM::Real(1.0);
  int decay_dir = 3;

  static const RecordLayout<SchrGaugeBCParams>& layout();
};
VELTRA_RECORD_IO(SchrGaugeBCParams)

template <class R>
RecordLayout<R> schrBoundaryLayout(const char* record) {
  return RecordLayout<R>(record)
      .member("SchrPhiMult", &R::SchrPhiMult)
      .member("decay_dir", &R::decay_dir)
      .check(checks::direction())  // picks coordinate fields and lattice extents
      .member("loop_extent", &R::loop_extent);
}

void schrLinkMasks(int j, int loop_extent, ZAM::multi1d<ZAM::LatticeBoolean>& mask);

class SchrGaugeBC : public GaugeBC<LinkFields, LinkFields> {
 public:
  ~SchrGaugeBC() override {}
  void modify(LinkFields& u) const override;
  void zero(LinkFields& u) const override;
  bool nontrivialP() const override { return true; }
  virtual int getDir() const = 0;
  virtual const ZAM::multi1d<ZAM::LatticeBoolean>& lSFmask() const = 0;
  virtual const LinkFields& SFBndFld() const = 0;
};

class SchrSFGaugeBC : public SchrGaugeBC {
 public:
  struct Phases_t {
    ZAM::multi1d<ZAM::Real> lower;
    ZAM::multi1d<ZAM::Real> upper;
  };

  ~SchrSFGaugeBC() override {}
  virtual void initBnd(LinkFields& SFBndFld, ZAM::multi1d<ZAM::LatticeBoolean>& SFMask) const;
  virtual int getMaxExtent() const = 0;
  virtual const ZAM::Real& SchrPhiMult() const = 0;
  virtual const Phases_t& getPhases() const = 0;
};

// Masked copy of src into every direction of u that the mask array has.
void copyMasked(LinkFields& u, const ZAM::multi1d<ZAM::LatticeBoolean>& mask,
                const LinkFields& src);
// Zero matrices into every direction of u where the mask holds.
void zeroMasked(LinkFields& u, const ZAM::multi1d<ZAM::LatticeBoolean>& mask);

}  // namespace Veltra

#endif
