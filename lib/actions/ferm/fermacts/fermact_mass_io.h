// The mass rule of the Wilson-type action parameters: every reader of
// them takes the bare quark mass from the element Mass or from the
// hopping parameter Kappa, never from both.
//
//  readMassOrKappa(paramtop, Mass, Kappa)  paramtop a reader on the action's
//      group. Mass present: Mass read; Kappa present too ends the job with
//      "Error: found both a Kappa and a Mass tag". Otherwise Kappa present:
//      Kappa read and Mass = 1 / (2 Kappa) - 4 (kappaToMass); a Kappa that
//      is 0 or not finite gives no mass and ends the job with "Error: Kappa
//      must be a finite number other than 0 but is K". Neither present
//      ends the job with "Error: neither Mass or Kappa found". Returns true
//      when the mass came from Kappa (Kappa then holds it; otherwise Kappa
//      is left alone). Collective (the reader's values are the same on
//      every node, so every node ends together); text errors of the reader
//      (a value that is not a number) pass to the caller.
#ifndef VELTRA_FERMACT_MASS_IO_H
#define VELTRA_FERMACT_MASS_IO_H

#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

bool readMassOrKappa(ZAM::XMLReader& paramtop, ZAM::Real& Mass, ZAM::Real& Kappa);

}  // namespace Veltra

#endif
