// The epsilon, symmetric and E tensors (see tensors3d.h). Each table is a
// multi3d of this unit, empty until its accessor first builds it.
#include "util/gauge/tensors3d.h"

#include <ostream>
#include <sstream>
#include <string>

#include "zam_init.h"
#include "zam_multi.h"
#include "zam_stdio.h"

namespace Veltra {

namespace {

ZAM::multi3d<int> anti_sym_tensor;
bool anti_sym_built = false;
ZAM::multi3d<int> sym_tensor;
bool sym_built = false;
ZAM::multi3d<int> e_tensor;
bool e_built = false;

// The text of an index outside its table, e.g. "symTensor3d: indices out of
// bounds: i,j,k=0 3 1".
std::string outOfBoundsText(const char* name, const char* labels, int a, int b, int c) {
  std::ostringstream os;
  os << name << ": indices out of bounds: " << labels << "=" << a << " " << b << " " << c;
  return os.str();
}

inline bool inRange(int x, int n) { return x >= 0 && x < n; }

}  // namespace

int antiSymTensor3d(int i, int j, int k) {
  if (!anti_sym_built) {
    anti_sym_tensor.resize(3, 3, 3);
    anti_sym_tensor = 0;
    anti_sym_tensor(0, 1, 2) = 1;
    anti_sym_tensor(1, 2, 0) = 1;
    anti_sym_tensor(2, 0, 1) = 1;
    anti_sym_tensor(1, 0, 2) = -1;
    anti_sym_tensor(0, 2, 1) = -1;
    anti_sym_tensor(2, 1, 0) = -1;
    anti_sym_built = true;
  }
  if (!inRange(i, 3) || !inRange(j, 3) || !inRange(k, 3))
    ZAM::fatal(outOfBoundsText("antiSymTensor3d", "i,j,k", i, j, k));
  return anti_sym_tensor(i, j, k);
}

int symTensor3d(int i, int j, int k) {
  if (!sym_built) {
    sym_tensor.resize(3, 3, 3);
    sym_tensor = 0;
    sym_tensor(0, 1, 2) = 1;
    sym_tensor(1, 2, 0) = 1;
    sym_tensor(2, 0, 1) = 1;
    sym_tensor(1, 0, 2) = 1;
    sym_tensor(0, 2, 1) = 1;
    sym_tensor(2, 1, 0) = 1;
    sym_built = true;
  }
  if (!inRange(i, 3) || !inRange(j, 3) || !inRange(k, 3))
    ZAM::fatal(outOfBoundsText("symTensor3d", "i,j,k", i, j, k));
  return sym_tensor(i, j, k);
}

int ETensor3d(int alpha, int j, int k) {
  if (!e_built) {
    e_tensor.resize(2, 3, 3);
    e_tensor = 0;
    e_tensor(0, 0, 0) = 1;
    e_tensor(0, 1, 1) = -1;
    e_tensor(1, 1, 1) = 1;
    e_tensor(1, 2, 2) = -1;
    e_built = true;
  }
  if (!inRange(alpha, 2) || !inRange(j, 3) || !inRange(k, 3))
    ZAM::fatal(outOfBoundsText("ETensor3d", "alpha,j,k", alpha, j, k));
  return e_tensor(alpha, j, k);
}

}  // namespace Veltra
