// The registration of the named-object measurements (see
// inline_io_aggregate.h).
#include "meas/inline/io/inline_io_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/inline/io/inline_erase_obj.h"
#include "meas/inline/io/inline_gaussian_obj.h"
#include "meas/inline/io/inline_list_obj.h"
#include "meas/inline/io/inline_nersc_read_obj.h"
#include "meas/inline/io/inline_nersc_write_obj.h"
#include "meas/inline/io/inline_vorn_read_obj.h"
#include "meas/inline/io/inline_vorn_write_erase_obj.h"
#include "meas/inline/io/inline_vorn_write_obj.h"
#include "meas/inline/io/inline_xml_write_obj.h"
#include "meas/inline/io/inline_yont_read_obj.h"
#include "meas/inline/io/inline_yont_write_obj.h"

namespace Veltra {

namespace InlineIOAggregateEnv {

namespace {
// Gathers the registerAll functions of the named-object measurements into one call, so that a
// program can make them known by name in a single step. The flag lives here and is handed to
// registerKinds, which runs the list on the first call.
bool registered = false;
}

bool registerAll() {
  // A further measurement joins this call by an entry in the list. The two VORN writers name the
  // same write map as prerequisite, so that map's registration is requested by both.
  return registerKinds(
      registered,
      {InlineVORNReadNamedObjEnv::registerAll, InlineVORNWriteNamedObjEnv::registerAll,
       InlineVORNWriteEraseNamedObjEnv::registerAll, InlineEraseNamedObjEnv::registerAll,
       InlineListNamedObjEnv::registerAll, InlineGaussianInitNamedObjEnv::registerAll,
       InlineYONTReadNamedObjEnv::registerAll, InlineYONTWriteNamedObjEnv::registerAll,
       InlineNERSCReadNamedObjEnv::registerAll, InlineNERSCWriteNamedObjEnv::registerAll,
       InlineXMLWriteNamedObjEnv::registerAll});
}

}  // namespace InlineIOAggregateEnv

}  // namespace Veltra
