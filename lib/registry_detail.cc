// Fatal report of a duplicate registration key (see registry_detail.h).
#include "registry_detail.h"

#include <iostream>

#include "zam_init.h"

namespace Veltra {
namespace registry_detail {

void duplicateKey(const char* what, const std::string& key) {
  if (ZARIR::cerr.is_initialized()) {
    ZARIR::cerr << what << ": duplicate registration of key = " << key << std::endl;
  } else {
    std::cerr << what << ": duplicate registration of key = " << key << std::endl;
  }
  ZAM::ZAM_abort(1);
}

}  // namespace registry_detail
}  // namespace Veltra
