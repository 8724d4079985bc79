// Helper of the registry tests: what ZARIR::cerr receives during a call.
//
//   captureCerr(f, &thrown)   runs f with ZARIR::cerr going to a string and
//                             returns that text; a std::string that f throws
//                             is stored in `thrown`, any other exception
//                             passes on after the stream is restored
#ifndef VELTRA_TESTS_REGISTRY_TEST_UTIL_H
#define VELTRA_TESTS_REGISTRY_TEST_UTIL_H

#include <iostream>
#include <sstream>
#include <string>

#include "zam_stdio.h"

namespace registry_test {

template <typename F>
inline std::string captureCerr(F&& f, std::string* thrown) {
  std::ostringstream err;
  ZARIR::cerr.init(&err);
  try {
    f();
  } catch (const std::string& e) {
    *thrown = e;
  } catch (...) {
    ZARIR::cerr.init(&std::cerr);
    throw;
  }
  ZARIR::cerr.init(&std::cerr);
  return err.str();
}

}  // namespace registry_test

#endif
