// Helpers shared by the primary-node file streams (binary and text).
//
// running()             whether the data-parallel layer is started.
// agreed(local)         the primary node's flag on every node (one
//                       broadcast; none when the layer is not running).
// A failed file operation of the primary node ends the job at its site
// through ZAM_error_exit, also in a stream destroyed after the layer has
// stopped (the process then ends itself with code 1).
#ifndef ZAM_FILE_COMMON_H
#define ZAM_FILE_COMMON_H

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

}  // namespace FileCommon
}  // namespace ZAM

#endif
