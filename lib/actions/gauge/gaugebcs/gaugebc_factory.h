// The gauge boundary-condition factory: one process-wide table from a key
// to the creation function of a GaugeBC kind, made on first use. A creation
// function takes the reader and the path of the kind's parameters and
// returns a new GaugeBC that the caller owns. An unknown key takes the
// factory's error path (the "Couldnt find key ..." listing and the text
// "Factory error: unknown identifier: id = KEY").
#ifndef VELTRA_GAUGEBC_FACTORY_H
#define VELTRA_GAUGEBC_FACTORY_H

#include <string>

#include "actions/gauge/gaugebcs/gaugebc.h"
#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "zam_xml_reader.h"

namespace Veltra {

typedef XMLFactory<GaugeBC<LinkFields, LinkFields>> TheGaugeBCFactory;

}  // namespace Veltra

#endif
