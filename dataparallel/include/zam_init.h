// Start-up, shut-down and diagnostics of the data-parallel layer.
//
// ZAM_initialize(argc, argv): reads the layer's options ("-h", "-V",
//   "-geom g0 g1 g2 g3"), starts message passing (which removes its own
//   "-kiv-geom" option from the list), declares the logical machine
//   geometry if given, records node number and count in the layout and
//   attaches the primary-node text streams. Collective. Any failure prints
//   a message and aborts the job with status 1; "-h" prints the usage and
//   ends with status 1.
// ZAM_finalize(): frees the message handles and buffers that the maps hold
//   (releaseAllMapMessages), then stops message passing. Collective. Aborts
//   with "ZAM is not inited" when the layer is not started.
// ZAM_abort(status): ends the whole job at once; works before message
//   passing has started. Never returns.
// fatal(parts...): the one way to end the job on a fatal condition that
//   every node meets together (bad input, a factory miss, a failed
//   collective check): the primary node writes the parts, as ZARIR::cerr
//   writes them (doubles with 15 digits), and a line end on the error
//   stream; then the whole job ends with status 1. fatalStatus(status,
//   parts...) ends it with another status. For a condition that only one
//   node meets, the layer's ZAM_error_exit names that node.
// ZAM_info / ZAM_error / ZAM_error_exit: one prefixed printf-style line on
//   the calling node ("ZAM m<node>,n<count>@<host> info: " and so on);
//   ZAM_error_exit then aborts with status 1.
#ifndef ZAM_INIT_H
#define ZAM_INIT_H

#include <sstream>
#include <string>

#include "zam_stdio.h"

namespace ZAM {

void ZAM_initialize(int* argc, char*** argv);
bool ZAM_isInitialized();
void ZAM_finalize();
[[noreturn]] void ZAM_abort(int status);

namespace fatal_detail {
// Writes the whole line and a line end on the primary node's error stream
// in one write (so that lines of other nodes cannot fall inside it), then
// ends the job.
[[noreturn]] void end(const std::string& line, int status);
}  // namespace fatal_detail

template <class... Parts>
[[noreturn]] void fatalStatus(int status, const Parts&... parts) {
  std::ostringstream text;
  StandardOutputStream line;  // formats each part as ZARIR::cerr does
  line.init(&text);
  (line << ... << parts);
  fatal_detail::end(text.str(), status);
}

template <class... Parts>
[[noreturn]] void fatal(const Parts&... parts) {
  fatalStatus(1, parts...);
}

void ZAM_info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ZAM_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void ZAM_error_exit(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

// Accepted for compatibility; they do nothing.
void ZAM_verbose(bool);
void ZAM_suspend();
void ZAM_resume();

}  // namespace ZAM

#endif
