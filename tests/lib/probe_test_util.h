// The frame of the probes that hold fatal paths, one per mode:
//   runProbeModes(argc, argv, extents, setUp, modes)
// starts the program (Veltra::initialize), lays out a lattice of the given
// extents, runs setUp() (registrations), then the mode named by argv[1]. A
// mode that must end the job prints its message and aborts; one that comes
// back, or throws a text (printed as "caught: " and the text), prints
// "probe done" and the probe ends with status 0. An unknown mode prints
// "unknown mode MODE" on the error stream and gives status 2.
#ifndef VELTRA_TESTS_PROBE_TEST_UTIL_H
#define VELTRA_TESTS_PROBE_TEST_UTIL_H

#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "init/veltra_init.h"
#include "zam.h"

namespace probetest {

typedef std::map<std::string, std::function<void()>> Modes;

inline int runProbeModes(int argc, char** argv, std::initializer_list<int> extents,
                         const std::function<void()>& setUp, const Modes& modes) {
  const std::string mode = argc > 1 ? argv[1] : "";
  Veltra::initialize(&argc, &argv);
  ZAM::multi1d<int> nrow(static_cast<int>(extents.size()));
  int mu = 0;
  for (int n : extents) nrow[mu++] = n;
  ZAM::Layout::setLattSize(nrow);
  ZAM::Layout::create();
  setUp();

  const auto m = modes.find(mode);
  if (m == modes.end()) {
    ZARIR::cerr << "unknown mode " << mode << std::endl;
    Veltra::finalize();
    return 2;
  }
  try {
    m->second();
  } catch (const std::string& e) {
    ZARIR::cout << "caught: " << e << std::endl;
  }
  ZARIR::cout << "probe done" << std::endl;
  Veltra::finalize();
  return 0;
}

}  // namespace probetest

#endif
