// The gauge-state creator factory: one process-wide table from a key to
// the creation function of a CreateGaugeState kind, made on first use. A
// creation function takes the reader and the path of the kind's group and
// returns a new creator that the caller owns. An unknown key takes the
// factory's error path.
//
// VELTRA_GAUGESTATE_ENV(NS) declares the namespace NS of a kind: its key
// `name`, createCreator(xml, path) and registerAll().
#ifndef VELTRA_GAUGE_CREATESTATE_FACTORY_H
#define VELTRA_GAUGE_CREATESTATE_FACTORY_H

#include <string>

#include "actions/gauge/gaugestates/connect_state.h"
#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "zam_xml_reader.h"

namespace Veltra {

typedef CreateGaugeState<LinkFields, LinkFields> CreateGaugeStateLinks;

typedef XMLFactory<CreateGaugeStateLinks> TheCreateGaugeStateFactory;

}  // namespace Veltra

#define VELTRA_GAUGESTATE_ENV(NS)                                                     \
  namespace NS {                                                                      \
  extern const std::string name;                                                      \
  CreateGaugeStateLinks* createCreator(ZAM::XMLReader& xml, const std::string& path); \
  bool registerAll();                                                                 \
  }

#endif
