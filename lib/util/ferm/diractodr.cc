// The Dirac to DeGrand-Rossi change of basis (see diractodr.h).
#include "util/ferm/diractodr.h"

#include <cmath>

namespace Veltra {

ZAM::SpinMatrix DiracToDRMat() {
  const double w = 1.0 / std::sqrt(2.0);
  ZAM::SpinMatrix U = ZAM::zero;
  auto set = [&U](int i, int j, double v) {
    U.elem().elem(i, j).elem() = ZAM::RComplex<double>(v, 0.0);
  };
  set(0, 1, w);
  set(0, 3, -w);
  set(1, 0, -w);
  set(1, 2, w);
  set(2, 1, w);
  set(2, 3, w);
  set(3, 0, -w);
  set(3, 2, -w);
  return U;
}

}  // namespace Veltra
