// The shared counts of Handle (see core/handle.h).
#include "core/handle.h"

namespace Veltra {
namespace handle_detail {

int* newCount() { return new (std::nothrow) int(1); }

bool release(int* cnt) {
  if (--*cnt != 0) return false;
  delete cnt;
  return true;
}

}  // namespace handle_detail
}  // namespace Veltra
