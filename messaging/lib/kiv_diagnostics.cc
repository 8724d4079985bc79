// KIV error texts and prefixed diagnostic lines.
//   KIV_error_string      text of a status: the layer's table for 0 and
//                         4097..4121, MPI's text for 1..45, otherwise
//                         "unknown error code %d" (static buffer).
//   KIV_get_error_number / KIV_get_error_string  a handle's own error number
//                         (always 0), or the machine's last error number.
//   KIV_fprintf_tag       one line "KIV m<node>,n<count>@<host><tag>: <msg>\n".
//   kiv_error_line        the text of a KIV_error line without its line end,
//                         for the failures that end the job through
//                         KIV_abort_string.
//   KIV_printf, KIV_fprintf, KIV_info, KIV_error  the tag "", "", " info",
//                         " error" on stdout, the stream, stdout, stderr.
//   kiv_internal_error    "In file ..., function ..., line ...:" and the
//                         message as two KIV_error lines, then KIV_abort(1).
#include <cstring>
#include <string>

#include "kiv_internal.h"

namespace {

const char* const KIV_error_strings[] = {
    "general KIV error",                                       // 4097
    "message passing system is not initialized yet",           // 4098
    "run time environment set up error",                       // 4099
    "machine CPU information retrieval error",                 // 4100
    "node run time information retrieval error",               // 4101
    "malloc failure",                                          // 4102
    "sending memory size is larger than receiving memory size",  // 4103
    "node hostname retrieval error",                           // 4104
    "initiate underlying service (gm) error",                  // 4105
    "logical topology exists already",                         // 4106
    "channel connection time out",                             // 4107
    "not supported",                                           // 4108
    "underlying service (gm) is busy",                         // 4109
    "invalid communication message",                           // 4110
    "invalid function arguments",                              // 4111
    "invalid declared topology",                               // 4112
    "topology neighboring information error",                  // 4113
    "declare memory size exceeeds the maximum allowed size",   // 4114
    "invalid memory for a message handle",                     // 4115
    "no more gm ports available",                              // 4116
    "remote node number is out of range",                      // 4117
    "channel definition error (send/recv to/from itself)",     // 4118
    "receiving memory is already used by others",              // 4119
    "a sending/receiving operation applied in a wrong state",  // 4120
    "communication time out",                                  // 4121
};

char error_buffer[256];

}  // namespace

const char* KIV_error_string(int code) {
  if (code == 0) return "successful";
  if (code >= KIV_ERR_GENERAL && code <= KIV_MAX_ERROR_CODE)
    return KIV_error_strings[code - KIV_ERR_GENERAL];
  if (code >= 1 && code <= 45) {
    char text[MPI_MAX_ERROR_STRING + 1] = {0};
    int len = 0;
    if (MPI_Error_string(code, text, &len) == MPI_SUCCESS) {
      std::snprintf(error_buffer, sizeof error_buffer, "%.255s", text);
      return error_buffer;
    }
  }
  std::snprintf(error_buffer, sizeof error_buffer, "unknown error code %d", code);
  return error_buffer;
}

int KIV_get_error_number(const KIV_msghandle_t* handle) {
  // A handle's own error number is never set, so it is always 0.
  if (handle) return 0;
  return KIV_global_m->last_error;
}

const char* KIV_get_error_string(const KIV_msghandle_t* handle) {
  return KIV_error_string(KIV_get_error_number(handle));
}

namespace {

// "KIV m<node>,n<count>@<host><tag>: <message>", prefix cut at 128 bytes and
// message at 1024, on purpose.
std::string tagged_line(const char* tag, const char* format, va_list args) {
  char prefix[128];
  char message[1024];
  if (std::snprintf(prefix, sizeof prefix, "KIV m%d,n%d@%s%s:", KIV_global_m->node_number,
                    KIV_global_m->num_nodes, KIV_global_m->host_name, tag ? tag : "") < 0)
    prefix[0] = '\0';
  if (std::vsnprintf(message, sizeof message, format, args) < 0) message[0] = '\0';
  return std::string(prefix) + " " + message;
}

}  // namespace

int KIV_fprintf_tag(FILE* stream, const char* tag, const char* format, va_list args) {
  return std::fprintf(stream, "%s\n", tagged_line(tag, format, args).c_str());
}

std::string kiv_error_line(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = tagged_line(" error", format, args);
  va_end(args);
  return line;
}

int KIV_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = KIV_fprintf_tag(stdout, "", format, args);
  va_end(args);
  return rc;
}

int KIV_fprintf(FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = KIV_fprintf_tag(stream, "", format, args);
  va_end(args);
  return rc;
}

int KIV_info(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = KIV_fprintf_tag(stdout, " info", format, args);
  va_end(args);
  return rc;
}

int KIV_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = KIV_fprintf_tag(stderr, " error", format, args);
  va_end(args);
  return rc;
}

void kiv_internal_error(const char* file, const char* function, int line, const char* message) {
  const char* base = std::strrchr(file, '/');
  KIV_error("In file %s, function %s, line %i:", base ? base + 1 : file, function, line);
  KIV_error("%s", message);
  KIV_abort(1);
}
