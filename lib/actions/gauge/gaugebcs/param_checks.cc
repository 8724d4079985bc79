// Parameter checks of the boundary conditions and states (see
// param_checks.h).
#include "actions/gauge/gaugebcs/param_checks.h"

#include "zam_init.h"
#include "zam_params.h"

namespace Veltra {

std::string invalidParamText(const std::string& record, const std::string& what,
                             const std::string& should, int is) {
  return record + ": Invalid " + what + ". Should be " + should + "  but is " + std::to_string(is);
}

void checkSize(const std::string& record, const std::string& element, int expected, int actual) {
  if (actual != expected)
    ZAM::fatal(invalidParamText(record, "size for " + element, std::to_string(expected), actual));
}

void checkDirection(const std::string& record, const std::string& element, int value) {
  if (value < 0 || value >= ZAM::Nd)
    ZAM::fatal(invalidParamText(record, "value for " + element,
                                "between 0 and " + std::to_string(ZAM::Nd - 1), value));
}

}  // namespace Veltra
