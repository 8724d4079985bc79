// Messages of the record layer (contract in recordio_report.h): one
// formatted text on the calling node's standard error stream, flushed;
// the fatal form then ends the job through the message-passing layer's
// abort.
#include "recordio_report.h"

#include <cstdarg>
#include <cstdio>

#include "kiv.h"

namespace {

void vreport(const char* format, va_list args) {
  std::vfprintf(stderr, format, args);
  std::fflush(stderr);
}

}  // namespace

void recordio_report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vreport(format, args);
  va_end(args);
}

void recordio_fatal(int status, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vreport(format, args);
  va_end(args);
  KIV_abort(status);
}

void recordio_fail(const char* who, int node, const char* what) {
  recordio_fatal(1, "%s(%d): %s\n", who, node, what);
}
