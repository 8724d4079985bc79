// The main of the probe programs of the physics library: the program
// starts, optionally lays out a 4^4 lattice, runs the one mode its first
// argument names and ends. A mode that must end the job never returns, so
// "probe done" on the standard output says that it did not; an unknown
// mode prints "unknown mode M" and returns 2.
//
//  runProbe(argc, argv, modes, layout)  layout true: the 4^4 lattice is
//      made before the mode runs.
#ifndef VELTRA_TESTS_PROBE_TEST_UTIL_H
#define VELTRA_TESTS_PROBE_TEST_UTIL_H

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "init/veltra_init.h"
#include "zam.h"

namespace probetest {

typedef std::map<std::string, std::function<void()>> Modes;

inline int runProbe(int argc, char** argv, const Modes& modes, bool layout) {
  const std::string mode = argc > 1 ? argv[1] : "";
  Veltra::initialize(&argc, &argv);
  if (layout) {
    ZAM::multi1d<int> nrow(4);
    for (int mu = 0; mu < 4; ++mu) nrow[mu] = 4;
    ZAM::Layout::setLattSize(nrow);
    ZAM::Layout::create();
  }
  const auto m = modes.find(mode);
  if (m == modes.end()) {
    ZARIR::cerr << "unknown mode " << mode << std::endl;
    Veltra::finalize();
    return 2;
  }
  m->second();
  ZARIR::cout << "probe done" << std::endl;
  Veltra::finalize();
  return 0;
}

}  // namespace probetest

#endif
