// Builds Gamma(n) from the command-line value n after starting the
// data-parallel layer, and applies it to a spinor. Prints "gamma ok" on
// success; an index outside 0..15 must end the job with status 1.
#include <cstdio>
#include <cstdlib>

#include "zam_init.h"
#include "zam_layout.h"
#include "zam_types.h"

int main(int argc, char** argv) {
  ZAM::ZAM_initialize(&argc, &argv);
  const int n = argc > 1 ? std::atoi(argv[1]) : 0;
  ZAM::Fermion::Subtype_t psi = ZAM::zero;
  const ZAM::Gamma g(n);
  psi = g * psi;
  if (ZAM::Layout::primaryNode()) std::printf("gamma ok %d\n", g.elem());
  ZAM::ZAM_finalize();
  return 0;
}
