// Start-up, shut-down and diagnostics of the data-parallel layer.
//
// ZAM_initialize(argc, argv): reads the layer's options ("-h", "-V",
//   "-geom g0 g1 g2 g3"), starts message passing (which removes its own
//   "-kiv-geom" option from the list), declares the logical machine
//   geometry if given, records node number and count in the layout and
//   attaches the primary-node text streams. Collective. A second start is
//   fatal ("ZAM already inited"); "-h" (the usage), a bad "-geom" and a
//   failed start of message passing end the job through fatalLocal, since
//   every process is still alone then; a machine geometry that message
//   passing refuses through fatal. All with status 1.
// ZAM_finalize(): frees the message handles and buffers that the maps hold
//   (releaseAllMapMessages), then stops message passing. Collective. Ends
//   the job with "ZAM is not inited" when the layer is not started (fatal
//   once the text streams are attached, fatalLocal before).
// ZAM_abort(status): ends the whole job at once; works before message
//   passing has started and after it has stopped (KIV_abort). Never
//   returns. Only the failure functions below call it; everything else ends
//   the job through them.
//
// The failure model: two ways to end the job on a fatal condition, both
// never returning, both ending every node with the status (1 unless given).
// fatal(parts...), fatalStatus(status, parts...): collective, for a
//   condition that every node meets together (bad input, a factory miss, a
//   failed collective check): the primary node writes the parts, as
//   ZARIR::cerr writes them (doubles with 15 digits), and a line end on the
//   error stream in one write.
// fatalLocal(parts...), fatalLocalStatus(status, parts...): for a condition
//   that only the calling node meets (a failed file operation of the I/O
//   node, a bad site of one sub-lattice): that node writes the line on its
//   own error stream, whichever node it is, and ends the job.
// Text errors travel as std::string exceptions; they become one of these at
// the boundary that catches them (a measurement's reading and lookups, the
// main program's "VELTRA: " line).
// fatalWithCause(cause, parts...): fatal, for the end that follows a caught
//   error whose own message (cause) the fatal line does not hold; the cause
//   is not printed here (the catching site prints it) but reaches the hook.
// setFatalHook(hook): hook(text, status, cause) runs on the node that ends
//   the job (the primary node for fatal), after its line is written and
//   before the abort, once; cause is empty unless fatalWithCause ended it.
//   The program closes its output document there. A hook that
//   itself fails ends the job without running again. While a hook is set,
//   the other nodes of a collective fatal leave the abort to the primary
//   node (waiting at most 10 s), so that none ends the job inside the hook.
// ZAM_info / ZAM_error / ZAM_error_exit: one prefixed printf-style line on
//   the calling node ("ZAM m<node>,n<count>@<host> info: " and so on);
//   ZAM_error_exit is the layer's spelling of fatalLocal with that prefix.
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

using FatalHook = void (*)(const std::string& text, int status, const std::string& cause);
void setFatalHook(FatalHook hook);

namespace fatal_detail {
// The parts formatted as ZARIR::cerr formats them, on whichever node calls.
template <class... Parts>
std::string text(const Parts&... parts) {
  std::ostringstream os;
  StandardOutputStream line;
  line.initThisNode(&os);
  (line << ... << parts);
  return os.str();
}
// Writes the whole line and a line end in one write (so that lines of other
// nodes cannot fall inside it), runs the hook, then ends the job. end()
// writes on the primary node only, endLocal() on the calling node.
[[noreturn]] void end(const std::string& line, int status, const std::string& cause = "");
[[noreturn]] void endLocal(const std::string& line, int status);
}  // namespace fatal_detail

template <class... Parts>
[[noreturn]] void fatalStatus(int status, const Parts&... parts) {
  fatal_detail::end(fatal_detail::text(parts...), status);
}

template <class... Parts>
[[noreturn]] void fatal(const Parts&... parts) {
  fatalStatus(1, parts...);
}

template <class... Parts>
[[noreturn]] void fatalWithCause(const std::string& cause, const Parts&... parts) {
  fatal_detail::end(fatal_detail::text(parts...), 1, cause);
}

template <class... Parts>
[[noreturn]] void fatalLocalStatus(int status, const Parts&... parts) {
  fatal_detail::endLocal(fatal_detail::text(parts...), status);
}

template <class... Parts>
[[noreturn]] void fatalLocal(const Parts&... parts) {
  fatalLocalStatus(1, parts...);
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
