// A lattice field held in a global outlives main: freeing it during static
// destruction must not touch allocator state that is already gone.
#include "zam.h"

using namespace ZAM;

multi1d<LatticeColorMatrix> global_links;

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  multi1d<int> nrow(4);
  for (int i = 0; i < 4; ++i) nrow[i] = 4;
  Layout::setLattSize(nrow);
  Layout::create();
  global_links.resize(4);
  for (int mu = 0; mu < 4; ++mu) global_links[mu] = 1.0;
  ZAM_finalize();
  return 0;
}
