// The fermion boundary-condition factory: one process-wide table from a key
// to the creation function of a Wilson-type FermBC kind (LatticeFermion),
// made on first use. A creation function takes the reader and the path of
// the kind's parameters and returns a new FermBC that the caller owns. An
// unknown key takes the factory's error path.
#ifndef VELTRA_FERMBC_FACTORY_H
#define VELTRA_FERMBC_FACTORY_H

#include <string>

#include "actions/ferm/fermbcs/fermbc.h"
#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "zam_xml_reader.h"

namespace Veltra {

typedef XMLFactory<WilsonTypeFermBC> TheWilsonTypeFermBCFactory;

}  // namespace Veltra

#endif
