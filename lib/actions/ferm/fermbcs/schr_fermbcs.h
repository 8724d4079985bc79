// The five Schroedinger-functional fermion boundary-condition kinds. Each
// is made from its XML group in three steps: the gauge twin's parameters
// SchrGaugeBCParams(xml, path) and the twin itself (a local object, which
// refuses a bad loop_extent, except the Dirichlet twin), then
// SchrFermBCParams(xml, path), then the kind, which copies the parameters
// and builds its boundary links, link masks and fermion mask from the
// twin's. Nothing refers to the twin afterwards. Every key's namespace
// holds `name`, createFermBC(xml, path) and registerAll() (the fermion-BC
// factory, once).
//
//  SchrTrivialFermBC   "SCHROEDINGER_TRIVIAL_FERMBC"   twin SchrTrivialGaugeBC
//  SchrNonPertFermBC   "SCHROEDINGER_NONPERT_FERMBC"   twin SchrNonPertGaugeBC
//  SchrCouplingFermBC  "SCHROEDINGER_COUPLING_FERMBC"  twin SchrCouplingGaugeBC
//  SchrChromoMagFermBC "SCHROEDINGER_CHROMOMAG_FERMBC" twin SchrChromoMagGaugeBC
//      These four use the standard set-up (SchrSFFermBC::initBnd): fermions
//      vanish on decay-direction slices 0 and L - 1 (loop_extent 1) or 0, 1,
//      L - 2 and L - 1 (loop_extent 2).
//  SchrDirichletFermBC "SCHROEDINGER_DIRICHLET_FERMBC" twin
//      SchrDirichletGaugeBC: the twin's links and masks unchanged (theta is
//      kept but not applied), and fermions vanish on every outer face of the
//      lattice in every direction (some coordinate 0 or its extent - 1).
#ifndef VELTRA_SCHR_FERMBCS_H
#define VELTRA_SCHR_FERMBCS_H

#include <string>

#include "actions/ferm/fermbcs/schroedinger_fermbc.h"
#include "zam_xml_reader.h"

namespace Veltra {

// The fields and accessors the five kinds share.
class SchrFermBCFields : public SchrSFFermBC {
 public:
  ~SchrFermBCFields() override {}
  int getDir() const override { return param.decay_dir; }
  int getMaxExtent() const override { return param.loop_extent; }
  const ZAM::multi1d<ZAM::Real>& getTheta() const override { return param.theta; }
  const ZAM::LatticeBoolean& lSFmaskF() const override { return fermMask; }
  const ZAM::multi1d<ZAM::LatticeBoolean>& lSFmask() const override { return linkMask; }
  const LinkFields& SFBndFld() const override { return bndFld; }

 protected:
  explicit SchrFermBCFields(const SchrFermBCParams& p) : param(p) {}

  SchrFermBCParams param;
  ZAM::LatticeBoolean fermMask;
  ZAM::multi1d<ZAM::LatticeBoolean> linkMask;
  LinkFields bndFld;
};

// The four kinds with the standard set-up. Each constructor takes the
// parameters and the twin's boundary links and masks and runs the set-up on
// its own fields.
class SchrStandardFermBC : public SchrFermBCFields {
 public:
  SchrStandardFermBC(const SchrFermBCParams& p, const LinkFields& gaugeSFBndFld,
                     const ZAM::multi1d<ZAM::LatticeBoolean>& gaugeLSFmask);
};

class SchrTrivialFermBC : public SchrStandardFermBC {
 public:
  using SchrStandardFermBC::SchrStandardFermBC;
};

class SchrNonPertFermBC : public SchrStandardFermBC {
 public:
  using SchrStandardFermBC::SchrStandardFermBC;
};

class SchrCouplingFermBC : public SchrStandardFermBC {
 public:
  using SchrStandardFermBC::SchrStandardFermBC;
};

class SchrChromoMagFermBC : public SchrStandardFermBC {
 public:
  using SchrStandardFermBC::SchrStandardFermBC;
};

class SchrDirichletFermBC : public SchrFermBCFields {
 public:
  SchrDirichletFermBC(const SchrFermBCParams& p, const LinkFields& gaugeSFBndFld,
                      const ZAM::multi1d<ZAM::LatticeBoolean>& gaugeLSFmask);
  void initBnd(LinkFields& SFBndFld, ZAM::multi1d<ZAM::LatticeBoolean>& lSFmask,
               ZAM::LatticeBoolean& lSFmaskF, const LinkFields& gaugeSFBndFld,
               const ZAM::multi1d<ZAM::LatticeBoolean>& gaugeLSFmask) const override;
};

VELTRA_FERMBC_ENV(SchrTrivialFermBCEnv)
VELTRA_FERMBC_ENV(SchrNonPertFermBCEnv)
VELTRA_FERMBC_ENV(SchrCouplingFermBCEnv)
VELTRA_FERMBC_ENV(SchrChromoMagFermBCEnv)
VELTRA_FERMBC_ENV(SchrDirichletFermBCEnv)

}  // namespace Veltra

#endif
