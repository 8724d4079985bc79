// Makes the coordinate field of the direction given on the command line on
// a 4x4x4x8 lattice and prints, on the primary node, the smallest and the
// largest value found on all nodes and whether every site holds its own
// coordinate. Usage: latticecoord_probe mu
#include <cstdio>
#include <cstdlib>

#include "zam.h"
#include "zam_internal.h"

using namespace ZAM;

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: latticecoord_probe mu\n");
    ZAM_abort(2);
  }
  const int mu = std::atoi(argv[1]);
  multi1d<int> nrow(4);
  nrow[0] = nrow[1] = nrow[2] = 4;
  nrow[3] = 8;
  Layout::setLattSize(nrow);
  Layout::create();

  LatticeInteger c = Layout::latticeCoordinate(mu);
  const int kMax = 16;
  int count[kMax] = {0};
  int wrong = 0;
  int coord[4];
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    const int v = c.elem(i).elem().elem().elem();
    Layout::siteCoordsOf(Layout::nodeNumber(), i, coord);
    if (v != coord[mu]) ++wrong;
    if (v >= 0 && v < kMax) ++count[v];
  }
  Internal::globalSum(wrong);
  int lo = -1, hi = -1;
  for (int v = 0; v < kMax; ++v) {
    Internal::globalSum(count[v]);
    if (count[v] > 0) {
      if (lo < 0) lo = v;
      hi = v;
    }
  }
  if (Layout::primaryNode())
    std::printf("direction %d: %d .. %d, %s\n", mu, lo, hi,
                wrong == 0 ? "every site agrees" : "sites disagree");
  ZAM_finalize();
  return 0;
}
