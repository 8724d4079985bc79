// Small services of the lattice record layer: VORN_String, the growable
// text in which every XML text of a lattice record file travels between the
// record layer and its callers; the process-wide verbosity level that gates
// the layer's diagnostic lines; and the names of the volume files of a
// multifile or partition-file set.
//
// A VORN_String owns its buffer; length counts the bytes of the buffer, the
// terminating NUL included, and is 0 exactly when there is no buffer. A
// pointer from VORN_string_ptr is valid until the next set, copy or resize.
// Every failure but that of VORN_filename_edit ends the job with status -1
// after its message on stderr.
#ifndef VELTRA_VORN_UTIL_H
#define VELTRA_VORN_UTIL_H

#include <cstddef>

struct VORN_String {
  char* string;   // owned buffer, or null
  size_t length;  // bytes in the buffer, NUL included; 0 when no buffer
};

// A new empty string (no buffer, length 0), or null when memory runs out.
VORN_String* VORN_string_create();
// Frees the buffer and the string; null is accepted. Returns 0.
int VORN_string_destroy(VORN_String* s);
// A copy of text with its NUL replaces the buffer (length = characters + 1);
// null text empties the string. A null string: "Attempt to set NULL
// VORN_String"; no memory: "Oops Malloc failed"; both end the job (-1).
void VORN_string_set(VORN_String* s, const char* text);
// The length; a null string ends the job (-1) after "Attempt to get length
// of NULL VORN_String*".
size_t VORN_string_length(const VORN_String* s);
// The buffer (null for an empty string); a null string ends the job (-1).
char* VORN_string_ptr(VORN_String* s);
// When both are given and differ, dest takes a copy of the source's length
// bytes (or is emptied when the source is empty) and its length; no memory
// ends the job (-1) after "Bugger". Otherwise nothing happens.
void VORN_string_copy(VORN_String* dest, const VORN_String* src);
// Size 0 empties the string; otherwise a new zero-filled buffer of size
// bytes receives the old text cut to fit and NUL-terminated within it
// (a shrunk text keeps its first size - 1 characters), and the length
// becomes size. A null string does nothing. No memory ends the job (-1)
// after "VORN_string_realloc: Can't malloc size <size>" on stderr.
void VORN_string_realloc(VORN_String* s, size_t size);

// Sets the verbosity level and returns the previous one (0 at start).
int VORN_verbose(int level);
// The current verbosity level. The layer prints a diagnostic line of level
// k (1 to 4) only when the level is at least k; the program keeps it at 0.
int VORN_verbosity();

// A new file name owned by the caller (free()): for volume format 0 a copy
// of path, otherwise path followed by ".vol" and the node number with at
// least four digits ("%s.vol%04d"). Null after the line
// "VORN_filename_edit: Can't malloc newfilename" when memory runs out.
char* VORN_filename_edit(const char* path, int volfmt, int node);

#endif
