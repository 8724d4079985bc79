// Names of the members of a numbered set (eigenvector files, propagators
// of a mass list): a stem, "_", and the index in decimal with at least
// three digits, padded with leading zeros: indexedName("prop", 7) is
// "prop_007", indexedName("prop", 1234) "prop_1234". The index must not be
// negative.
#ifndef VELTRA_INDEXED_NAME_H
#define VELTRA_INDEXED_NAME_H

#include <iomanip>
#include <sstream>
#include <string>

namespace Veltra {

inline std::string indexedName(const std::string& stem, int index) {
  std::ostringstream os;
  os << stem << "_" << std::setw(3) << std::setfill('0') << index;
  return os.str();
}

}  // namespace Veltra

#endif
