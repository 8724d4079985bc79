// The thin parameter checks (see param_checks.h) on the checks of declared
// records.
#include "actions/gauge/gaugebcs/param_checks.h"

#include "core/param_record.h"
#include "zam_init.h"

namespace Veltra {

std::string invalidParamText(const std::string& record, const std::string& what,
                             const std::string& should, int is) {
  // Forwards to the text builder of the declared records, so both sorts of reader word a refusal
  // alike.
  return record_detail::invalid(record, what, should, is);
}

// Returns silently when the sizes agree; otherwise the expected size goes into the message as text
// and the actual one as a number.
void checkSize(const std::string& record, const std::string& element, int expected, int actual) {
  if (actual != expected)
    ZAM::fatal(invalidParamText(record, "size for " + element, std::to_string(expected), actual));
}

void checkDirection(const std::string& record, const std::string& element, int value) {
  checks::require(checks::direction(), record, element, value);
}

}  // namespace Veltra
