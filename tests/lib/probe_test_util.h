// The frame of the probes that hold fatal paths, one per mode:
//   runProbeModes(argc, argv, extents, setUp, modes)
// starts the program (Veltra::initialize), lays out a lattice of the given
// extents, runs setUp() (registrations), then the mode named by argv[1]. A
// mode that must end the job prints its message and aborts; one that comes
// back, or throws a text (printed as "caught: " and the text), prints
// "probe done" and the probe ends with status 0. An unknown mode prints
// "unknown mode MODE" on the error stream and gives status 2.
//   enterModeDirectory(argc, argv)
// for probes whose modes write files of the same names: makes the folder
// named by the mode (argv[1] without its leading "--") and enters it, so
// that modes run side by side do not share files; false (with the reason
// on the standard error) when it cannot.
#ifndef VELTRA_TESTS_PROBE_TEST_UTIL_H
#define VELTRA_TESTS_PROBE_TEST_UTIL_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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

inline bool enterModeDirectory(int argc, char** argv) {
  if (argc < 2) return true;
  const std::string dir = std::string(argv[1]).substr(argv[1][0] == '-' ? 2 : 0);
  mkdir(dir.c_str(), 0777);
  if (chdir(dir.c_str()) == 0) return true;
  std::perror(dir.c_str());
  return false;
}

}  // namespace probetest

#endif
