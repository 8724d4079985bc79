// The veltra program. For now it starts the data-parallel layer, reports
// the nodes it runs on and shuts down again; the measurement driver takes
// this place when it exists.
#include <iostream>

#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_stdio.h"

int main(int argc, char** argv) {
  ZAM::ZAM_initialize(&argc, &argv);
  int one = 1;
  ZAM::Internal::globalSum(one);
  ZARIR::cout << "veltra: data-parallel layer running on " << ZAM::Layout::numNodes()
              << " nodes; " << one << " answered the global sum" << std::endl;
  ZAM::ZAM_finalize();
  return 0;
}
