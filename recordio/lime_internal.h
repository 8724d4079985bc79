// Helpers shared by the LIME writer and reader; internal to the container.
#ifndef VELTRA_LIME_INTERNAL_H
#define VELTRA_LIME_INTERNAL_H

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <limits>

namespace lime_detail {

constexpr uint64_t kMaxOffset = static_cast<uint64_t>(std::numeric_limits<off_t>::max());
// Largest single transfer the container accepts (2^32 - 1 bytes).
constexpr uint64_t kMaxTransfer = 0xFFFFFFFFULL;

// a + b + c as a file offset; false when the sum overflows or exceeds the
// largest off_t.
inline bool fileOffset(uint64_t a, uint64_t b, uint64_t c, uint64_t* sum) {
  uint64_t s;
  if (__builtin_add_overflow(a, b, &s) || __builtin_add_overflow(s, c, &s)) return false;
  if (s > kMaxOffset) return false;
  *sum = s;
  return true;
}

// The relative move from data position pos to data position target (a
// seek from the first data byte); false when pos or the move does not fit
// an off_t.
inline bool moveTo(uint64_t pos, off_t target, off_t* move) {
  return pos <= kMaxOffset && !__builtin_sub_overflow(target, static_cast<off_t>(pos), move);
}

// The new position within data of length len when moving by offset from
// position pos (pos <= len). Returns -1 when the target lies before the
// first data byte, 1 when it lies beyond the data (then *out = len), else 0.
inline int movedPosition(uint64_t pos, uint64_t len, off_t offset, uint64_t* out) {
  if (offset < 0) {
    uint64_t back = static_cast<uint64_t>(-(offset + 1)) + 1;  // no overflow at min
    if (back > pos) return -1;
    *out = pos - back;
    return 0;
  }
  uint64_t fwd = static_cast<uint64_t>(offset);
  if (fwd > len - pos) {
    *out = len;
    return 1;
  }
  *out = pos + fwd;
  return 0;
}

// Positions fp, the stream of the file named file (or null), at the
// absolute file offset target: LIME_OK, or LIME_ERR_SEEK_FAILED after
// "fseek returned <result>" naming the file.
int seekTo(FILE* fp, uint64_t target, const char* file);

// Moves the stream within the data of the current record (first data byte
// at data_start, data_length bytes) by offset from *position, as
// movedPosition: a target before the first data byte is refused
// ("<who>: can't seek before the start of the data"), one beyond the data
// stops at its end ("Seeking past end of data"), where the stream is left
// pad_at_end bytes further on (past the padding, for a reader). A target
// the file offset cannot hold is refused with "<who>: <cant_seek><target>
// <too_small>". Each line names file. *position becomes the new position
// on success; a status.
int seekWithin(FILE* fp, uint64_t data_start, uint64_t data_length, uint64_t pad_at_end,
               off_t offset, uint64_t* position, const char* who, const char* cant_seek,
               const char* too_small, const char* file);

}  // namespace lime_detail

#endif
