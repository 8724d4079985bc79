// Failure paths of the reductions, run as a program whose exit code and
// messages the test checks. The argument picks the case:
//   short   innerProductReal of fermion arrays whose second array is the
//           shorter one (fatal, naming both lengths);
//   badsum  a global sum that the message-passing layer refuses (fatal,
//           naming what failed);
//   ok      a valid innerProductReal of arrays; prints "reductions ok".
#include <cstdio>
#include <cstring>

#include "zam.h"

using namespace ZAM;

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  multi1d<int> extents(4);
  for (int mu = 0; mu < 4; ++mu) extents[mu] = 2;
  Layout::setLattSize(extents);
  Layout::create();
  const char* mode = argc > 1 ? argv[1] : "ok";
  multi1d<LatticeFermion> x(2), y(std::strcmp(mode, "short") == 0 ? 1 : 2);
  for (int k = 0; k < x.size(); ++k) x[k] = zero;
  for (int k = 0; k < y.size(); ++k) y[k] = zero;
  if (std::strcmp(mode, "badsum") == 0) {
    double v = 0;
    Internal::globalSumArray(&v, -1);
  }
  Real r = innerProductReal(x, y, all);
  if (Layout::primaryNode()) std::printf("reductions ok %g\n", r.elem().elem().elem().elem());
  ZAM_finalize();
  return 0;
}
