// The mass rule of the Wilson-type action parameters (see
// fermact_mass_io.h).
#include "actions/ferm/fermacts/fermact_mass_io.h"

#include <cmath>

#include "io/param_io.h"
#include "util/gauge/subset_sites.h"
#include "zam_init.h"
#include "zam_xmlio.h"

namespace Veltra {

// Settles the bare mass from exactly one of two elements, ending the job on both or neither, and
// converts only a Kappa that has passed the range test.
bool readMassOrKappa(ZAM::XMLReader& paramtop, ZAM::Real& Mass, ZAM::Real& Kappa) {
  if (paramtop.count("Mass") != 0) {
    ZAM::read(paramtop, "Mass", Mass);
    // Comes after the read, so a malformed Mass raises the reader's error before a second element
    // is noticed.
    if (paramtop.count("Kappa") != 0) ZAM::fatal("Error: found both a Kappa and a Mass tag");
    return false;
  }
  if (paramtop.count("Kappa") == 0) ZAM::fatal("Error: neither Mass or Kappa found");
  ZAM::read(paramtop, "Kappa", Kappa);
  const double k = toDouble(Kappa);
  // Must precede the conversion, which divides by Kappa; negative values pass.
  if (!std::isfinite(k) || k == 0)
    ZAM::fatal("Error: Kappa must be a finite number other than 0 but is ", k);
  // For example, Kappa 0.125 gives 1 / 0.25 - 4 = 0, and 0.1 gives 5 - 4 = 1.
  Mass = kappaToMass(k);
  return true;
}

}  // namespace Veltra
