// The registration of the named-object measurements (see
// inline_io_aggregate.h).
#include "meas/inline/io/inline_io_aggregate.h"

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
bool registered = false;
}

bool registerAll() {
  if (registered) return true;
  bool success = true;
  success &= InlineVORNReadNamedObjEnv::registerAll();
  success &= InlineVORNWriteNamedObjEnv::registerAll();
  success &= InlineVORNWriteEraseNamedObjEnv::registerAll();
  success &= InlineEraseNamedObjEnv::registerAll();
  success &= InlineListNamedObjEnv::registerAll();
  success &= InlineGaussianInitNamedObjEnv::registerAll();
  success &= InlineYONTReadNamedObjEnv::registerAll();
  success &= InlineYONTWriteNamedObjEnv::registerAll();
  success &= InlineNERSCReadNamedObjEnv::registerAll();
  success &= InlineNERSCWriteNamedObjEnv::registerAll();
  success &= InlineXMLWriteNamedObjEnv::registerAll();
  registered = true;
  return success;
}

}  // namespace InlineIOAggregateEnv

}  // namespace Veltra
