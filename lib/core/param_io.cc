// The version record (see param_io.h).
#include "core/param_io.h"

namespace Veltra {

const RecordLayout<IO_version_t>& IO_version_t::layout() {
  static const RecordLayout<IO_version_t> l =
      RecordLayout<IO_version_t>("IO_version_t").member("version", &IO_version_t::version);
  return l;
}

}  // namespace Veltra
