// The epsilon, symmetric and E tensors (see tensors3d.h). Each is one
// Table3d, a local static of its accessor, built on the first call.
#include "util/gauge/tensors3d.h"

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "zam_init.h"

namespace Veltra {

namespace {

// The text of an index outside its table, e.g. "symTensor3d: indices out of
// bounds: i,j,k=0 3 1".
std::string outOfBoundsText(const char* name, const char* labels, int a, int b, int c) {
  std::ostringstream os;
  os << name << ": indices out of bounds: " << labels << "=" << a << " " << b << " " << c;
  return os.str();
}

inline bool inRange(int x, int n) { return x >= 0 && x < n; }

// A table of extents n0 x 3 x 3 holding the given entries and 0 elsewhere.
class Table3d {
 public:
  struct Entry {
    int a, b, c, value;
  };

  Table3d(int n0, std::initializer_list<Entry> entries)
      : n0_(n0), values_(static_cast<size_t>(n0) * 9, 0) {
    for (const Entry& e : entries) values_[index(e.a, e.b, e.c)] = e.value;
  }

  // The entry (a, b, c); an index outside the table ends the job with
  // outOfBoundsText(name, labels, a, b, c).
  int at(const char* name, const char* labels, int a, int b, int c) const {
    if (!inRange(a, n0_) || !inRange(b, 3) || !inRange(c, 3))
      ZAM::fatal(outOfBoundsText(name, labels, a, b, c));
    return values_[index(a, b, c)];
  }

 private:
  static size_t index(int a, int b, int c) {
    return (static_cast<size_t>(a) * 3 + static_cast<size_t>(b)) * 3 + static_cast<size_t>(c);
  }

  int n0_;
  std::vector<int> values_;
};

}  // namespace

int antiSymTensor3d(int i, int j, int k) {
  static const Table3d t(
      3, {{0, 1, 2, 1}, {1, 2, 0, 1}, {2, 0, 1, 1}, {1, 0, 2, -1}, {0, 2, 1, -1}, {2, 1, 0, -1}});
  return t.at("antiSymTensor3d", "i,j,k", i, j, k);
}

int symTensor3d(int i, int j, int k) {
  static const Table3d t(
      3, {{0, 1, 2, 1}, {1, 2, 0, 1}, {2, 0, 1, 1}, {1, 0, 2, 1}, {0, 2, 1, 1}, {2, 1, 0, 1}});
  return t.at("symTensor3d", "i,j,k", i, j, k);
}

int ETensor3d(int alpha, int j, int k) {
  static const Table3d t(2, {{0, 0, 0, 1}, {0, 1, 1, -1}, {1, 1, 1, 1}, {1, 2, 2, -1}});
  return t.at("ETensor3d", "alpha,j,k", alpha, j, k);
}

}  // namespace Veltra
