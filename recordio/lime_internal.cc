// Stream positioning shared by the LIME writer and reader (contracts in
// lime_internal.h).
#include "lime_internal.h"

#include "lime.h"
#include "recordio_report.h"

namespace lime_detail {

// Callers here get target from fileOffset, which bounds it by the largest off_t, so the cast keeps
// its value.
int seekTo(FILE* fp, uint64_t target, const char* file) {
  int rc = fseeko(fp, static_cast<off_t>(target), SEEK_SET);
  if (rc != 0) {
    recordio_report_file(file, "fseek returned %d\n", rc);
    return LIME_ERR_SEEK_FAILED;
  }
  return LIME_OK;
}

int seekWithin(FILE* fp, uint64_t data_start, uint64_t data_length, uint64_t pad_at_end,
               off_t offset, uint64_t* position, const char* who, const char* cant_seek,
               const char* too_small, const char* file) {
  uint64_t pos;
  int where = movedPosition(*position, data_length, offset, &pos);
  if (where < 0) {
    recordio_report_file(file, "%s: can't seek before the start of the data\n", who);
    return LIME_ERR_SEEK_FAILED;
  }
  // This is only a notice: the move goes on with pos set to data_length.
  if (where > 0) recordio_report_file(file, "Seeking past end of data\n");
  // With data_start 144, data_length 13 and pad_at_end 3, moving to 13 seeks to 160, while moving
  // to 12 seeks to 156. The padding never counts in *position.
  uint64_t pad = (pos == data_length) ? pad_at_end : 0;
  uint64_t target;
  if (!fileOffset(data_start, pos, pad, &target)) {
    recordio_report_file(file, "%s: %s%llu%s\n", who, cant_seek,
                         static_cast<unsigned long long>(data_start + pos + pad), too_small);
    return LIME_ERR_SEEK_FAILED;
  }
  // *position is stored only after the seek succeeds, so a failed move leaves the caller's count
  // as it was.
  int st = seekTo(fp, target, file);
  if (st != LIME_OK) return st;
  *position = pos;
  return LIME_OK;
}

}  // namespace lime_detail
