// The six Schroedinger-functional gauge boundary-condition kinds. Each is
// made from a SchrGaugeBCParams, builds its mask and boundary field once in
// its constructor and never changes afterwards; applying it is the common
// code of SchrGaugeBC (schroedinger_gaugebc.h). Each key's namespace holds
// `name`, createGaugeBC(xml, path) (reads SchrGaugeBCParams(xml, path) and
// returns a new kind; prints nothing) and registerAll() (the gauge-BC
// factory, once).
//
//  SchrNonPertGaugeBC   "SCHROEDINGER_NONPERT_GAUGEBC"   d = (0.5 twopi
//      SchrPhiMult) / 6; lower (-d, 0, d), upper (-5d, 2d, 3d)
//  SchrCouplingGaugeBC  "SCHROEDINGER_COUPLING_GAUGEBC"  d = (0.5 twopi
//      SchrPhiMult) / 3; lower (-d, 0, d), upper (-3d, d, 2d)
//  SchrTrivialGaugeBC   "SCHROEDINGER_TRIVIAL_GAUGEBC"   all phases 0
//  SchrSFZeroGaugeBC    "SCHROEDINGER_ZERO_GAUGEBC"      all phases 0, and
//      modify sets the fixed links to zero (as zero does); SFBndFld() still
//      holds the unit boundary field.
//  The four above build mask and field with SchrSFGaugeBC::initBnd; a
//  loop_extent other than 1 or 2 ends the job there.
//  SchrChromoMagGaugeBC "SCHROEDINGER_CHROMOMAG_GAUGEBC" the masks of
//      schrLinkMasks (same refusal of loop_extent); directions 1, 2, 3 fixed
//      to unit matrices; direction 0 (whatever decay_dir is) fixed to
//      diag(exp(i phi), exp(-i phi), 1) with phi = (twopi SchrPhiMult / L_k)
//      x_k, k = 2 when decay_dir is 3 and k = 3 otherwise: exp(i phi
//      lambda_3), a constant chromomagnetic field along the first diagonal
//      generator.
//  SchrDirichletGaugeBC "SCHROEDINGER_DIRICHLET_GAUGEBC" every link that
//      starts on an outer face of the lattice (some x_nu = 0 or L_nu - 1),
//      and the direction-mu links on x_mu = L_mu - 2, fixed to zero; it
//      stores but does not use its parameters.
#ifndef VELTRA_SCHR_GAUGEBCS_H
#define VELTRA_SCHR_GAUGEBCS_H

#include <string>

#include "actions/gauge/gaugebcs/schroedinger_gaugebc.h"

namespace Veltra {

// The members and accessors of every kind: its parameters, mask and
// boundary field, over the SF base the kind derives from.
template <class Base>
class SchrGaugeBCFields : public Base {
 public:
  ~SchrGaugeBCFields() override {}
  int getDir() const override { return params.decay_dir; }
  const ZAM::multi1d<ZAM::LatticeBoolean>& lSFmask() const override { return mask; }
  const LinkFields& SFBndFld() const override { return fld; }

 protected:
  explicit SchrGaugeBCFields(const SchrGaugeBCParams& p) : params(p) {}

  SchrGaugeBCParams params;
  ZAM::multi1d<ZAM::LatticeBoolean> mask;
  LinkFields fld;
};

// The kinds whose boundary field comes from their phases.
class SchrPhaseGaugeBC : public SchrGaugeBCFields<SchrSFGaugeBC> {
 public:
  ~SchrPhaseGaugeBC() override {}
  int getMaxExtent() const override { return params.loop_extent; }
  const ZAM::Real& SchrPhiMult() const override { return params.SchrPhiMult; }
  const Phases_t& getPhases() const override { return phases; }

 protected:
  // Sets the phases (3 entries each), then builds mask and field.
  SchrPhaseGaugeBC(const SchrGaugeBCParams& p, const Phases_t& phases);

  Phases_t phases;
};

class SchrNonPertGaugeBC : public SchrPhaseGaugeBC {
 public:
  explicit SchrNonPertGaugeBC(const SchrGaugeBCParams& p);
};

class SchrCouplingGaugeBC : public SchrPhaseGaugeBC {
 public:
  explicit SchrCouplingGaugeBC(const SchrGaugeBCParams& p);
};

class SchrTrivialGaugeBC : public SchrPhaseGaugeBC {
 public:
  explicit SchrTrivialGaugeBC(const SchrGaugeBCParams& p);
};

class SchrSFZeroGaugeBC : public SchrPhaseGaugeBC {
 public:
  explicit SchrSFZeroGaugeBC(const SchrGaugeBCParams& p);
  void modify(LinkFields& u) const override { zero(u); }
};

class SchrChromoMagGaugeBC : public SchrGaugeBCFields<SchrGaugeBC> {
 public:
  explicit SchrChromoMagGaugeBC(const SchrGaugeBCParams& p);
};

class SchrDirichletGaugeBC : public SchrGaugeBCFields<SchrGaugeBC> {
 public:
  explicit SchrDirichletGaugeBC(const SchrGaugeBCParams& p);
};

VELTRA_GAUGEBC_ENV(SchrNonPertGaugeBCEnv)
VELTRA_GAUGEBC_ENV(SchrCouplingGaugeBCEnv)
VELTRA_GAUGEBC_ENV(SchrTrivialGaugeBCEnv)
VELTRA_GAUGEBC_ENV(SchrSFZeroGaugeBCEnv)
VELTRA_GAUGEBC_ENV(SchrChromoMagGaugeBCEnv)
VELTRA_GAUGEBC_ENV(SchrDirichletGaugeBCEnv)

}  // namespace Veltra

#endif
