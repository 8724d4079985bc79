// The message of the exception being handled (see caught_error.h).
#include "core/caught_error.h"

#include <exception>

namespace Veltra {

std::string caughtMessage() {
  const std::exception_ptr caught = std::current_exception();
  if (!caught) return std::string();
  try {
    std::rethrow_exception(caught);
  } catch (const std::string& e) {
    return e;
  } catch (const char* e) {
    return e != nullptr ? std::string(e) : std::string();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return std::string();
}

}  // namespace Veltra
