// Entry and exit of the data-parallel layer, the failure functions and the
// diagnostic printers; contracts in zam_init.h.
#include "zam_init.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "kiv.h"
#include "zam_layout.h"
#include "zam_map.h"
#include "zam_profile.h"
#include "zam_stdio.h"

namespace ZAM {

namespace {
bool isInit = false;

// Parses a whole decimal integer of at least 1; false otherwise.
bool parsePositive(const char* s, int* out) {
  if (s == nullptr || *s == '\0') return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (errno != 0 || *end != '\0' || v < 1 || v > INT_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

// The usage text, without its last line end.
std::string usageText(const char* prog) {
  std::string text = std::string("Usage:    ") + prog + " options\n";
  text += "options:\n";
  text += "    -h        help\n";
  text += "    -V        %d [0] verbose mode for KIV\n";
  text += "    -geom     %d %d %d %d [-1,-1,-1,-1] logical machine geometry";
  return text;
}

// The prefixed diagnostic line, without its line end.
std::string prefixedLine(const char* kind, const char* format, va_list args) {
  char host[256];
  if (gethostname(host, sizeof(host) - 1) != 0) std::strcpy(host, "unknown");
  host[sizeof(host) - 1] = '\0';
  // Room for the whole host name, two ints and the kind: nothing is cut.
  char prefix[sizeof(host) + 64];
  std::snprintf(prefix, sizeof(prefix), "ZAM m%d,n%d@%s %s: ",
                Layout::nodeNumber(), Layout::numNodes(), host, kind);
  char message[1024];
  std::vsnprintf(message, sizeof(message), format, args);
  return std::string(prefix) + " " + message;
}

void vline(FILE* stream, const char* kind, const char* format, va_list args) {
  const std::string line = prefixedLine(kind, format, args) + "\n";
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}
}  // namespace

void ZAM_initialize(int* argc, char*** argv) {
  if (isInit) {
    fatal("ZAM already inited");
  }
  const int n = *argc;
  char** args = *argv;

  bool help = false;
  for (int i = 0; i < n; ++i)
    if (std::strcmp(args[i], "-h") == 0) help = true;
  // Message passing is not running yet and every node still has node
  // number 0: each process is alone and prints the usage itself.
  if (help && Layout::nodeNumber() == 0) fatalLocal(usageText(n > 0 ? args[0] : ""));

  bool verbose = false;
  bool have_geom = false;
  int geom[4] = {0, 0, 0, 0};
  for (int i = 1; i < n; ++i) {
    if (std::strcmp(args[i], "-V") == 0) {
      verbose = true;
    } else if (std::strcmp(args[i], "-geom") == 0) {
      if (i + 4 >= n) fatalLocal("ZAM_initialize: missing argument at the end");
      for (int k = 0; k < 4; ++k) {
        const char* v = args[i + 1 + k];
        // The grid extents divide the lattice later on: refuse anything
        // that is not a whole number of at least 1.
        if (!parsePositive(v, &geom[k])) fatalLocal("ZAM_initialize: invalid -geom value ", v);
      }
      i += 4;
      have_geom = true;
    }
  }

  KIV_verbose(verbose ? 1 : 0);

  if (!KIV_is_initialized()) {
    int provided = 0;
    if (KIV_init_msg_passing(argc, argv, 0, &provided) != 0)
      fatalLocal("ZAM_initialize: KIV_init_msg_passing failed");
  }

  Layout::init();
  ZARIR::cin.init(&std::cin);
  ZARIR::cout.init(&std::cout);
  ZARIR::cerr.init(&std::cerr);

  // Every node checks the same geometry against the same node count.
  if (have_geom && KIV_declare_logical_topology(geom, 4) != 0)
    fatal("ZAM_initialize: KIV_declare_logical_topology failed");

  isInit = true;
  initProfile(__FILE__, "ZAM_initialize", 203);
  ZARIR::cout << "Initialize done" << std::endl;
}

bool ZAM_isInitialized() { return isInit; }

void ZAM_finalize() {
  if (!isInit) {
    // Every node calls it; before the streams are attached each process is
    // alone and says it itself.
    if (ZARIR::cerr.is_initialized()) fatal("ZAM is not inited");
    fatalLocal("ZAM is not inited");
  }
  printProfile();
  std::cout.flush();
  std::cerr.flush();
  // The maps (the shift among them) hold persistent messages and buffers
  // of message passing: free them while it still runs.
  releaseAllMapMessages();
  KIV_finalize_msg_passing();
  isInit = false;
}

void ZAM_abort(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // Before message passing has started and after it has stopped this ends
  // the process alone.
  KIV_abort(status);
}

namespace {
FatalHook fatal_hook = nullptr;
// How long the other nodes of a collective fatal give the primary node's
// hook before they end the job themselves.
constexpr int kHookWaitMs = 10000;

// Runs the hook once: a failure inside it must not run it again.
void runFatalHook(const std::string& text, int status, const std::string& cause = "") {
  FatalHook hook = fatal_hook;
  fatal_hook = nullptr;
  if (hook != nullptr) hook(text, status, cause);
}
}  // namespace

void setFatalHook(FatalHook hook) { fatal_hook = hook; }

namespace fatal_detail {
void end(const std::string& line, int status, const std::string& cause) {
  ZARIR::cerr << line + "\n";
  ZARIR::cerr.flush();
  if (Layout::primaryNode()) {
    runFatalHook(line, status, cause);
  } else if (fatal_hook != nullptr) {
    // Every node meets a collective fatal; an abort from another node
    // could end the primary node inside its hook. The primary node's abort
    // ends this one; the bounded wait only keeps a fatal that is not
    // collective after all from hanging the job.
    for (int waited_ms = 0; waited_ms < kHookWaitMs; waited_ms += 10) usleep(10 * 1000);
  }
  ZAM_abort(status);
}

void endLocal(const std::string& line, int status) {
  const std::string whole = line + "\n";
  std::fwrite(whole.data(), 1, whole.size(), stderr);
  std::fflush(stderr);
  runFatalHook(line, status);
  ZAM_abort(status);
}
}  // namespace fatal_detail

void ZAM_info(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vline(stdout, "info", format, args);
  va_end(args);
}

void ZAM_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vline(stderr, "error", format, args);
  va_end(args);
}

void ZAM_error_exit(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = prefixedLine("fatal error", format, args);
  va_end(args);
  fatal_detail::endLocal(line, 1);
}

void ZAM_verbose(bool) {}
void ZAM_suspend() {}
void ZAM_resume() {}

}  // namespace ZAM
