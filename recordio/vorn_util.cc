// VORN_String, the record layer's verbosity level and volume file names.
// Contracts are in vorn_util.h; failures end the job with status -1 after
// the layer's own messages (recordio_fatal).
#include "vorn_util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recordio_report.h"

namespace {

// Shared by the whole process and unlocked, so concurrent VORN_verbose calls would race.
int verbosity_level = 0;

}  // namespace

// The empty state is a null pointer with length 0. A failed allocation returns null here, whereas
// the setters below end the job.
VORN_String* VORN_string_create() {
  auto* s = static_cast<VORN_String*>(std::malloc(sizeof(VORN_String)));
  if (s == nullptr) return nullptr;
  s->string = nullptr;
  s->length = 0;
  return s;
}

int VORN_string_destroy(VORN_String* s) {
  if (s == nullptr) return 0;
  std::free(s->string);
  std::free(s);
  return 0;
}

void VORN_string_set(VORN_String* s, const char* text) {
  if (s == nullptr) recordio_fatal(-1, "Attempt to set NULL VORN_String\n");
  if (text == nullptr) {
    std::free(s->string);
    s->string = nullptr;
    s->length = 0;
    return;
  }
  // The length counts the terminating NUL, so "abc" is stored with length 4 and "" with length 1,
  // distinct from the empty state.
  size_t n = std::strlen(text) + 1;
  auto* buf = static_cast<char*>(std::malloc(n));
  if (buf == nullptr) recordio_fatal(-1, "Oops Malloc failed\n");
  std::memcpy(buf, text, n);
  // The old buffer is freed only after the copy, so text may point into s's own string.
  std::free(s->string);
  s->string = buf;
  s->length = n;
}

// Gives the buffer size, not strlen: NUL included, and after VORN_string_realloc the full
// requested size.
size_t VORN_string_length(const VORN_String* s) {
  if (s == nullptr) recordio_fatal(-1, "Attempt to get length of NULL VORN_String*\n");
  return s->length;
}

// Returns the internal buffer, null when empty; a later set, copy, realloc or destroy can free it.
char* VORN_string_ptr(VORN_String* s) {
  if (s == nullptr) recordio_fatal(-1, "Attempt to get pointer of NULL VORN_String*\n");
  return s->string;
}

void VORN_string_copy(VORN_String* dest, const VORN_String* src) {
  if (dest == nullptr || src == nullptr || dest == src) return;
  if (src->length == 0 || src->string == nullptr) {
    std::free(dest->string);
    dest->string = nullptr;
    dest->length = 0;
    return;
  }
  // Copies the whole buffer, including any spare bytes after the text left by VORN_string_realloc.
  auto* buf = static_cast<char*>(std::malloc(src->length));
  if (buf == nullptr) recordio_fatal(-1, "Bugger\n");
  std::memcpy(buf, src->string, src->length);
  std::free(dest->string);
  dest->string = buf;
  dest->length = src->length;
}

void VORN_string_realloc(VORN_String* s, size_t size) {
  if (s == nullptr) return;
  if (size == 0) {
    std::free(s->string);
    s->string = nullptr;
    s->length = 0;
    return;
  }
  // Zero filling keeps everything past the copied text NUL, so a grown string stays terminated.
  auto* buf = static_cast<char*>(std::calloc(size, 1));
  if (buf == nullptr) {
    recordio_fatal(-1, "VORN_string_realloc: Can't malloc size %zu\n", size);
  }
  if (s->string != nullptr && s->length > 0) {
    size_t keep = s->length < size ? s->length : size;
    // Copy up to keep bytes, stopping at the text's NUL, then end the text
    // within the kept bytes.
    size_t n = strnlen(s->string, keep);
    std::memcpy(buf, s->string, n);
    // Shrinking "hello" (length 6) to 4 copies "hell", then this cuts it to "hel". Growing to 10
    // keeps all five letters.
    buf[keep - 1] = '\0';
    std::free(s->string);
  }
  s->string = buf;
  s->length = size;
}

// Returns the previous level so a caller can restore it later.
int VORN_verbose(int level) {
  int old = verbosity_level;
  verbosity_level = level;
  return old;
}

int VORN_verbosity() { return verbosity_level; }

// The caller owns the malloc'd result and must free it. Path "run" with node 7 and nonzero volfmt
// gives "run.vol0007".
char* VORN_filename_edit(const char* path, int volfmt, int node) {
  if (path == nullptr) path = "";
  // Sized from the text itself, so node numbers of any width fit.
  int n = (volfmt == 0) ? std::snprintf(nullptr, 0, "%s", path)
                        : std::snprintf(nullptr, 0, "%s.vol%04d", path, node);
  // A formatting error (negative n) takes the same null path as a failed malloc.
  char* name = (n < 0) ? nullptr : static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
  if (name == nullptr) {
    recordio_report("VORN_filename_edit: Can't malloc newfilename\n");
    return nullptr;
  }
  if (volfmt == 0)
    std::snprintf(name, static_cast<size_t>(n) + 1, "%s", path);
  else
    std::snprintf(name, static_cast<size_t>(n) + 1, "%s.vol%04d", path, node);
  return name;
}
