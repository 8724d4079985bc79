// The gamma insertion (see gamma_displacement.h).
#include "meas/smear/gamma_displacement.h"

#include "zam.h"

namespace Veltra {

namespace GammaDisplacementEnv {

// Multiplies a propagator or fermion from the left by the gamma matrix its parameter record
// selects; one key names both the factory entries and that record.
const std::string name = "GAMMA_INSERTION";

bool registerAll() {
  return registerQuarkDisplacement<Params, ZAM::LatticePropagator, ZAM::LatticeFermion>(name);
}

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l = RecordLayout<Params>(name)
                                            .member("gamma", &Params::gamma)
                                            .check(checks::inRange(0, ZAM::Ns * ZAM::Ns - 1));
  return l;
}

template <class T>
void displaceQuark(const Params& p, T& obj, const ZAM::multi1d<ZAM::LatticeColorMatrix>&,
                   PlusMinus) {
  // The product is completed in tmp before obj is overwritten, since a spin component of the
  // result may draw on a different component of obj.
  const T tmp = ZAM::Gamma(p.gamma) * obj;
  obj = tmp;
}

// The template body lives in this source file, so both registered field types are instantiated
// here for the linker.
template void displaceQuark(const Params&, ZAM::LatticePropagator&,
                            const ZAM::multi1d<ZAM::LatticeColorMatrix>&, PlusMinus);
template void displaceQuark(const Params&, ZAM::LatticeFermion&,
                            const ZAM::multi1d<ZAM::LatticeColorMatrix>&, PlusMinus);

}  // namespace GammaDisplacementEnv

}  // namespace Veltra
