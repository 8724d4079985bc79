// Messages of the record layer (contract in recordio_report.h): one
// formatted text on the calling node's standard error stream, flushed;
// the fatal form then ends the job through the message-passing layer's
// abort.
#include "recordio_report.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kiv.h"

namespace {

void vreport(const char* format, va_list args) {
  std::vfprintf(stderr, format, args);
  std::fflush(stderr);
}

// The text with " (file <file>)" before its line end; as it is without a
// file.
void vreport_file(const char* file, const char* format, va_list args) {
  if (file == nullptr) {
    vreport(format, args);
    return;
  }
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(&text[0], text.size() + 1, format, again);
  va_end(again);
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '\n') --end;
  text.insert(end, std::string(" (file ") + file + ")");
  std::fputs(text.c_str(), stderr);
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

void recordio_fail(const char* who, int node, const char* what, const char* file) {
  recordio_fatal_file(file, 1, "%s(%d): %s\n", who, node, what);
}

void recordio_report_file(const char* file, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vreport_file(file, format, args);
  va_end(args);
}

void recordio_fatal_file(const char* file, int status, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vreport_file(file, format, args);
  va_end(args);
  KIV_abort(status);
}
