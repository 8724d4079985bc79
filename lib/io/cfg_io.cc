// The Cfg group (see cfg_io.h).
#include "io/cfg_io.h"

namespace Veltra {

const RecordLayout<Cfg_t>& Cfg_t::layout() {
  static const RecordLayout<Cfg_t> l = RecordLayout<Cfg_t>("Cfg_t")
                                           .member("cfg_type", &Cfg_t::cfg_type)
                                           .member("cfg_file", &Cfg_t::cfg_file);
  return l;
}

}  // namespace Veltra
