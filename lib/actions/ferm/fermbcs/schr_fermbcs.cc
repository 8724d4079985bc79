// The five Schroedinger-functional fermion boundary-condition kinds (see
// schr_fermbcs.h).
#include "actions/ferm/fermbcs/schr_fermbcs.h"

#include "actions/ferm/fermbcs/fermbc_factory.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "zam.h"

namespace Veltra {

using ZAM::LatticeBoolean;
using ZAM::multi1d;

SchrStandardFermBC::SchrStandardFermBC(const SchrFermBCParams& p, const LinkFields& gaugeSFBndFld,
                                       const multi1d<LatticeBoolean>& gaugeLSFmask)
    : SchrFermBCFields(p) {
  // The set-up has to run in this body, after SchrFermBCFields has stored param, because initBnd
  // reads the direction and theta through getDir() and getTheta(). This class does not override
  // initBnd, so the call reaches SchrSFFermBC::initBnd and fills this object's own fields.
  initBnd(bndFld, linkMask, fermMask, gaugeSFBndFld, gaugeLSFmask);
}

SchrDirichletFermBC::SchrDirichletFermBC(const SchrFermBCParams& p, const LinkFields& gaugeSFBndFld,
                                         const multi1d<LatticeBoolean>& gaugeLSFmask)
    : SchrFermBCFields(p) {
  // During this constructor the virtual call resolves to the override below. Made from the
  // SchrFermBCFields constructor instead, the same call would run the standard set-up and apply
  // theta.
  initBnd(bndFld, linkMask, fermMask, gaugeSFBndFld, gaugeLSFmask);
}

void SchrDirichletFermBC::initBnd(LinkFields& SFBndFld, multi1d<LatticeBoolean>& lSFmask,
                                  LatticeBoolean& lSFmaskF, const LinkFields& gaugeSFBndFld,
                                  const multi1d<LatticeBoolean>& gaugeLSFmask) const {
  // Plain copies of the twin's fields: unlike the standard set-up, no direction gets a phase here.
  SFBndFld = gaugeSFBndFld;
  lSFmask = gaugeLSFmask;

  const multi1d<int>& L = ZAM::Layout::lattSize();
  LatticeBoolean face;
  // The loop only ORs into the mask, so it has to start out false on every site.
  face = false;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    const ZAM::LatticeInteger x = ZAM::Layout::latticeCoordinate(mu);
    // A site is masked as soon as one of its coordinates lies on a face. On a 4x4x4x4 lattice only
    // coordinates 1 and 2 stay clear in each direction, which leaves 16 of the 256 sites unmasked.
    face |= (x == 0);
    face |= (x == L[mu] - 1);
  }
  lSFmaskF = face;
}

namespace {

// The kind made beside its gauge twin from one XML group.
template <class Kind, class Twin>
WilsonTypeFermBC* createSchr(ZAM::XMLReader& xml, const std::string& path) {
  // The same XML group is read twice, once for each parameter type. The gauge side comes first, so
  // an error in an element that both types read is reported by the gauge reader.
  const SchrGaugeBCParams gauge_params(xml, path);
  // The twin lives only until this function returns. That is enough, because the constructor of
  // Kind copies the links and masks into its own fields and keeps no reference to them.
  const Twin twin(gauge_params);
  const SchrFermBCParams params(xml, path);
  return new Kind(params, twin.SFBndFld(), twin.lSFmask());
}

}  // namespace

// Each use opens the key's namespace, defines createFermBC as a call to createSchr for the given
// pair, and registers it under KEY. A new kind needs a line here, a VELTRA_FERMBC_ENV line in the
// header and an entry in WilsonTypeFermBCEnv::registerAll.
#define VELTRA_SCHR_FERMBC_ENV(NS, KIND, TWIN, KEY)                              \
  namespace NS {                                                                 \
  WilsonTypeFermBC* createFermBC(ZAM::XMLReader& xml, const std::string& path) { \
    return createSchr<KIND, TWIN>(xml, path);                                    \
  }                                                                              \
  VELTRA_KIND_REGISTRATION(TheWilsonTypeFermBCFactory, KEY, createFermBC)        \
  }
VELTRA_SCHR_FERMBC_ENV(SchrTrivialFermBCEnv, SchrTrivialFermBC, SchrTrivialGaugeBC,
                       "SCHROEDINGER_TRIVIAL_FERMBC")
VELTRA_SCHR_FERMBC_ENV(SchrNonPertFermBCEnv, SchrNonPertFermBC, SchrNonPertGaugeBC,
                       "SCHROEDINGER_NONPERT_FERMBC")
VELTRA_SCHR_FERMBC_ENV(SchrCouplingFermBCEnv, SchrCouplingFermBC, SchrCouplingGaugeBC,
                       "SCHROEDINGER_COUPLING_FERMBC")
VELTRA_SCHR_FERMBC_ENV(SchrChromoMagFermBCEnv, SchrChromoMagFermBC, SchrChromoMagGaugeBC,
                       "SCHROEDINGER_CHROMOMAG_FERMBC")
VELTRA_SCHR_FERMBC_ENV(SchrDirichletFermBCEnv, SchrDirichletFermBC, SchrDirichletGaugeBC,
                       "SCHROEDINGER_DIRICHLET_FERMBC")
#undef VELTRA_SCHR_FERMBC_ENV

}  // namespace Veltra
