// The one way the record layer (LIME container, LRL, DML and VORN) speaks:
// every message of the layer, a failure's reason, a warning or a diagnostic
// line, goes through recordio_report.
//
// recordio_report(format, ...): formats the text like printf and writes it,
//   as given (no line end is added), on the standard error stream of the
//   calling node, then flushes that stream. Nothing is gathered to another
//   node: the node that meets a condition says so itself, and the reason
//   of a failure stands on the error stream beside the fatal line that a
//   caller may print after it.
// recordio_fatal(status, format, ...): the same report, then the whole job
//   ends with the status (KIV_abort). Never returns. The layer's one fatal:
//   every failure of the layer that ends the job ends it here, on the node
//   that meets it.
// recordio_fail(who, node, what, file): recordio_fatal with status 1 and
//   the text "<who>(<node>): <what>" and a line end, the message of a
//   failure that names the function and the node; with a file, the form of
//   recordio_report_file. Never returns.
// recordio_report_file(file, format, ...), recordio_fatal_file(file,
//   status, format, ...): the report and the fatal end of a condition met
//   on a file: " (file <file>)" stands before the text's line end (at its
//   end when it has none), so that every line of the layer about a file
//   names it in one form. A null file adds nothing.
#ifndef VELTRA_RECORDIO_REPORT_H
#define VELTRA_RECORDIO_REPORT_H

void recordio_report(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void recordio_fatal(int status, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
[[noreturn]] void recordio_fail(const char* who, int node, const char* what,
                                const char* file = nullptr);
void recordio_report_file(const char* file, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
[[noreturn]] void recordio_fatal_file(const char* file, int status, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

#endif
