// The six Schroedinger-functional gauge boundary-condition kinds (see
// schr_gaugebcs.h).
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"

#include "actions/gauge/gaugebcs/gaugebc_factory.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "core/veltra_constants.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"

namespace Veltra {

using ZAM::LatticeBoolean;
using ZAM::LatticeInteger;
using ZAM::LatticeReal;
using ZAM::multi1d;

namespace {

typedef SchrSFGaugeBC::Phases_t Phases_t;

// Phases lower = (-d, 0, d) and upper = (a d, b d, c d).
Phases_t phasesOf(double d, double a, double b, double c) {
  // With a + b + c = 0, as in all the calls below, both triples sum to zero. For NONPERT with
  // SchrPhiMult 1, d is pi/6, which gives lower (-pi/6, 0, pi/6) and upper (-5pi/6, pi/3, pi/2).
  Phases_t p;
  p.lower.resize(ZAM::Nc);
  p.upper.resize(ZAM::Nc);
  p.lower[0] = -d;
  p.lower[1] = 0.0;
  p.lower[2] = d;
  p.upper[0] = a * d;
  p.upper[1] = b * d;
  p.upper[2] = c * d;
  return p;
}

// The step d of the two kinds with a background field: (0.5 twopi SchrPhiMult) / n.
double phaseStep(const SchrGaugeBCParams& p, double n) {
  return (0.5 * twopi * toDouble(p.SchrPhiMult)) / n;
}

}  // namespace

SchrPhaseGaugeBC::SchrPhaseGaugeBC(const SchrGaugeBCParams& p, const Phases_t& ph)
    : SchrGaugeBCFields<SchrSFGaugeBC>(p), phases(ph) {
  // Called in the body, when phases already holds its values. An override in a class derived from
  // this one would not be reached from a constructor.
  initBnd(fld, mask);
}

SchrNonPertGaugeBC::SchrNonPertGaugeBC(const SchrGaugeBCParams& p)
    : SchrPhaseGaugeBC(p, phasesOf(phaseStep(p, 6.0), -5.0, 2.0, 3.0)) {}

// With SchrPhiMult 1 the step is pi/3, so the upper phases are (-pi, pi/3, 2pi/3).
SchrCouplingGaugeBC::SchrCouplingGaugeBC(const SchrGaugeBCParams& p)
    : SchrPhaseGaugeBC(p, phasesOf(phaseStep(p, 3.0), -3.0, 1.0, 2.0)) {}

// A step of zero makes every phase zero, whatever SchrPhiMult says.
SchrTrivialGaugeBC::SchrTrivialGaugeBC(const SchrGaugeBCParams& p)
    : SchrPhaseGaugeBC(p, phasesOf(0.0, 0.0, 0.0, 0.0)) {}

SchrSFZeroGaugeBC::SchrSFZeroGaugeBC(const SchrGaugeBCParams& p)
    : SchrPhaseGaugeBC(p, phasesOf(0.0, 0.0, 0.0, 0.0)) {}

SchrChromoMagGaugeBC::SchrChromoMagGaugeBC(const SchrGaugeBCParams& p)
    : SchrGaugeBCFields<SchrGaugeBC>(p) {
  const int j = p.decay_dir;
  fld.resize(ZAM::Nd);
  schrLinkMasks(j, p.loop_extent, mask);

  // Starts at 1 because direction 0 alone carries the background phase and is filled below.
  for (int mu = 1; mu < ZAM::Nd; ++mu) fld[mu] = ZAM::Real(1);

  // The magnetic direction: the phase winds once (times SchrPhiMult) across it.
  const int k = (j == 3) ? 2 : 3;
  // The choice of k above keeps it different from the decay direction j. For an extent of 8 and
  // SchrPhiMult 1, a is pi/4: the phase runs from 0 to 7pi/4, and the step back to site 0
  // completes the full turn.
  const ZAM::Real a = (twopi * toDouble(p.SchrPhiMult)) / double(ZAM::Layout::lattSize()[k]);
  const LatticeReal phi = a * ZAM::Layout::latticeCoordinate(k);
  // The unit matrix comes first, since each poke replaces a single entry. Entry (2, 2) stays 1,
  // and the two opposite phases keep the determinant at 1.
  fld[0] = ZAM::Real(1);
  ZAM::pokeColor(fld[0], ZAM::cmplx(ZAM::cos(phi), ZAM::sin(phi)), 0, 0);
  // The conjugate phase in entry (1, 1): exp(i phi lambda_3).
  ZAM::pokeColor(fld[0], ZAM::cmplx(ZAM::cos(phi), -ZAM::sin(phi)), 1, 1);
}

SchrDirichletGaugeBC::SchrDirichletGaugeBC(const SchrGaugeBCParams& p)
    : SchrGaugeBCFields<SchrGaugeBC>(p) {
  const multi1d<int>& L = ZAM::Layout::lattSize();
  fld.resize(ZAM::Nd);
  mask.resize(ZAM::Nd);

  LatticeBoolean face;
  // The loop ORs into this field, so it must start out false on every site.
  face = false;
  for (int nu = 0; nu < ZAM::Nd; ++nu) {
    const LatticeInteger x = ZAM::Layout::latticeCoordinate(nu);
    // Collects the first and last slice of every direction; with an extent of 8 these are
    // coordinates 0 and 7.
    face = (face | (x == 0)) | (x == L[nu] - 1);
  }
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    // A link in direction mu that starts at L - 2 ends on the last slice, so it is masked as well.
    // With an extent of 8, the mu links at coordinates 0, 6 and 7 are masked, and 1 to 5 stay free
    // if the other coordinates are off the faces.
    mask[mu] = face | (ZAM::Layout::latticeCoordinate(mu) == L[mu] - 2);
    fld[mu] = ZAM::zero;
  }
}

namespace {

template <class Kind>
GaugeBC<LinkFields, LinkFields>* createSchr(ZAM::XMLReader& xml, const std::string& path) {
  // The parameters are a temporary that lives only until the constructor returns; the new object
  // belongs to the caller.
  return new Kind(SchrGaugeBCParams(xml, path));
}

}  // namespace

// The registration macro opens an unnamed namespace inside NS, so each kind has a flag of its own
// and registers independently of the others.
#define VELTRA_SCHR_GAUGEBC_ENV(NS, KIND, KEY)                                                   \
  namespace NS {                                                                                 \
  GaugeBC<LinkFields, LinkFields>* createGaugeBC(ZAM::XMLReader& xml, const std::string& path) { \
    return createSchr<KIND>(xml, path);                                                          \
  }                                                                                              \
  VELTRA_KIND_REGISTRATION(TheGaugeBCFactory, KEY, createGaugeBC)                                \
  }
VELTRA_SCHR_GAUGEBC_ENV(SchrNonPertGaugeBCEnv, SchrNonPertGaugeBC, "SCHROEDINGER_NONPERT_GAUGEBC")
VELTRA_SCHR_GAUGEBC_ENV(SchrCouplingGaugeBCEnv, SchrCouplingGaugeBC,
                        "SCHROEDINGER_COUPLING_GAUGEBC")
VELTRA_SCHR_GAUGEBC_ENV(SchrTrivialGaugeBCEnv, SchrTrivialGaugeBC, "SCHROEDINGER_TRIVIAL_GAUGEBC")
VELTRA_SCHR_GAUGEBC_ENV(SchrSFZeroGaugeBCEnv, SchrSFZeroGaugeBC, "SCHROEDINGER_ZERO_GAUGEBC")
VELTRA_SCHR_GAUGEBC_ENV(SchrChromoMagGaugeBCEnv, SchrChromoMagGaugeBC,
                        "SCHROEDINGER_CHROMOMAG_GAUGEBC")
VELTRA_SCHR_GAUGEBC_ENV(SchrDirichletGaugeBCEnv, SchrDirichletGaugeBC,
                        "SCHROEDINGER_DIRICHLET_GAUGEBC")
#undef VELTRA_SCHR_GAUGEBC_ENV

}  // namespace Veltra
