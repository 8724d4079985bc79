// The Wilson action parameters and the mass rule (see
// wilson_fermact_params_w.h).
#include "actions/ferm/fermacts/wilson_fermact_params_w.h"

#include <cmath>

#include "core/param_io.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

MassRule readMassRule(ZAM::XMLReader& paramtop) {
  MassRule r;
  if (paramtop.count("Mass") != 0) {
    ZAM::read(paramtop, "Mass", r.Mass);
    if (paramtop.count("Kappa") != 0) ZAM::fatal("Error: found both a Kappa and a Mass tag");
  } else if (paramtop.count("Kappa") != 0) {
    ZAM::read(paramtop, "Kappa", r.Kappa);
    // 1 / (2 Kappa) has no value at 0: a mass of inf or NaN would reach
    // every operator and solve built on it.
    const double k = toDouble(r.Kappa);
    if (!std::isfinite(k) || k == 0)
      ZAM::fatal("Error: Kappa must be a finite number other than 0 but is ", k);
    r.Mass = kappaToMass(r.Kappa);
    r.fromKappa = true;
  } else {
    ZAM::fatal("Error: neither Mass or Kappa found");
  }
  return r;
}

const RecordLayout<WilsonFermActParams>& WilsonFermActParams::layout() {
  using P = WilsonFermActParams;
  static const RecordLayout<P> l = RecordLayout<P>("WilsonFermActParams")
                                       .step(MassEntry<P>::read, MassEntry<P>::write)
                                       .optional("AnisoParam", &P::anisoParam, AnisoParam_t())
                                       .writeIf(anisotropic<P>);
  return l;
}

}  // namespace Veltra
