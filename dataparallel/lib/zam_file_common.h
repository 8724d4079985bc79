// Helpers shared by the primary-node file streams (binary and text).
//
// running()             whether the data-parallel layer is started.
// agreed(local)         the primary node's flag on every node (one
//                       broadcast; none when the layer is not running).
// fileFatal(what, name) ends the job for a failed file operation with
//                       "<what> <name>". A stream destroyed after the layer
//                       has stopped has no job-wide abort left, so the
//                       process then ends itself with code 1.
#ifndef ZAM_FILE_COMMON_H
#define ZAM_FILE_COMMON_H

#include <cstdlib>
#include <iostream>
#include <string>

#include "zam_init.h"
#include "zam_internal.h"

namespace ZAM {
namespace FileCommon {

inline bool running() { return ZAM_isInitialized(); }

inline bool agreed(bool local) {
  bool v = local;
  if (running()) Internal::broadcast(v);
  return v;
}

[[noreturn]] inline void fileFatal(const char* what, const std::string& filename) {
  if (running()) ZAM_error_exit("%s %s", what, filename.c_str());
  std::cerr << what << " " << filename << std::endl;
  std::_Exit(1);
}

}  // namespace FileCommon
}  // namespace ZAM

#endif
