// Starts and stops the data-parallel layer and, on request, takes one of
// its failure paths, so tests can check messages and exit codes:
//   --fatal-on N       node N calls ZAM_error_exit("boom %d", 42)
//   --fatal-local-on N node N calls fatalLocal with a text, an int and a
//                      double
//   --destroy-twice    destroys a singleton's instance twice
//   --info             every node prints a ZAM_info line
//   --init-twice       calls ZAM_initialize a second time
//   --finalize-twice   calls ZAM_finalize a second time
//   --finalize-only    calls ZAM_finalize without starting
//   --stop-unstarted   stops a stopwatch that was never started
//   --elapsed-unstopped asks a started watch for its time
//   --print-args       prints the argument list left after start-up
#include <cstdio>
#include <cstring>
#include <string>

#include "zam_init.h"
#include "zam_layout.h"
#include "zam_singleton.h"
#include "zam_timer.h"

using namespace ZAM;

static bool has(int argc, char** argv, const char* flag) {
  for (int i = 0; i < argc; ++i)
    if (std::strcmp(argv[i], flag) == 0) return true;
  return false;
}

int main(int argc, char** argv) {
  if (has(argc, argv, "--finalize-only")) ZAM_finalize();
  ZAM_initialize(&argc, &argv);
  if (has(argc, argv, "--print-args") && Layout::primaryNode()) {
    std::printf("argc=%d", argc);
    for (int i = 1; i < argc; ++i) std::printf(" [%s]", argv[i]);
    std::printf("\n");
  }
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--fatal-on") == 0 && Layout::nodeNumber() == std::stoi(argv[i + 1]))
      ZAM_error_exit("boom %d", 42);
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--fatal-local-on") == 0 &&
        Layout::nodeNumber() == std::stoi(argv[i + 1]))
      fatalLocal("local failure on node ", Layout::nodeNumber(), ", value ", 0.25);
  if (has(argc, argv, "--destroy-twice")) {
    struct Table {
      void init() {}
    };
    typedef SingletonHolder<Table> Holder;
    Holder::Instance();
    Holder::DestroySingleton();
    Holder::DestroySingleton();
  }
  if (has(argc, argv, "--info")) ZAM_info("node %d here", Layout::nodeNumber());
  if (has(argc, argv, "--init-twice")) ZAM_initialize(&argc, &argv);
  if (has(argc, argv, "--stop-unstarted")) {
    StopWatch w;
    w.stop();
  }
  if (has(argc, argv, "--elapsed-unstopped")) {
    StopWatch w;
    w.start();
    (void)w.getTimeInSeconds();
  }
  ZAM_finalize();
  if (has(argc, argv, "--finalize-twice")) ZAM_finalize();
  return 0;
}
