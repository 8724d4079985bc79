// LIME streaming writer: headers, data, padding and positioning within the
// record being written, over a stream that the caller owns.
//
// limeCreateWriter/limeDestroyWriter  make and free a writer.
// limeWriteRecordHeader               writes a header, opens its record.
// limeWriteRecordData                 writes data, closing a full record.
// limeWriterCloseRecord               skips the rest and writes the padding.
// limeWriterSeek                      moves within the open record's data.
// limeWriterSetState                  restores a copy of a writer's counters.
// Every failure is returned as a status; nothing here ends the job.
#include <cstdlib>
#include <cstring>

#include "lime.h"
#include "lime_internal.h"
#include "recordio_report.h"

using lime_detail::fileOffset;
using lime_detail::kMaxTransfer;
using lime_detail::seekTo;
using lime_detail::seekWithin;

namespace {

// Moves the write position by offset bytes within the record's data; a move
// beyond the data stops at its end, one before its start is refused.
int skipWriterBytes(LimeFileWriter* w, off_t offset) {
  if (offset == 0) return LIME_OK;
  return seekWithin(w->fp, w->data_start, w->data_length, 0, offset, &w->position,
                    "skipWriterBytes", "Can't seek to ", ". off_t type too small", w->name);
}

}  // namespace

LimeFileWriter* limeCreateWriter(FILE* fp, const char* name) {
  auto* w = static_cast<LimeFileWriter*>(std::calloc(1, sizeof(LimeFileWriter)));
  if (w == nullptr) return nullptr;
  w->prev_MB = 1;
  w->fp = fp;
  w->name = name;
  w->header_allowed = 1;
  return w;
}

int limeDestroyWriter(LimeFileWriter* w) {
  std::free(w);
  return 0;
}

int limeWriteRecordHeader(LimeHeader* h, LimeFileWriter* w) {
  if (w == nullptr || h == nullptr) return LIME_ERR_PARAM;
  if (!w->header_allowed) return LIME_ERR_RECORD_OPEN;
  // A message begins exactly where the previous one ended.
  if (w->headers_written && (h->MB_flag ? 1 : 0) != w->prev_ME) return LIME_ERR_FLAGS;

  int status = write_lime_record_binary_header(w->fp, h);
  w->prev_MB = h->MB_flag ? 1 : 0;
  w->prev_ME = h->ME_flag ? 1 : 0;
  w->data_length = h->data_length;
  w->bytes_left = h->data_length;
  w->position = 0;
  off_t here = ftello(w->fp);
  w->data_start = here < 0 ? 0 : static_cast<uint64_t>(here);
  w->padding = lime_padding(h->data_length);
  w->header_allowed = 0;
  w->headers_written = 1;
  if (status == LIME_OK && here < 0) status = LIME_ERR_SEEK_FAILED;
  return status;
}

int limeWriteRecordData(const void* source, uint64_t* nbytes, LimeFileWriter* w) {
  if (w == nullptr || nbytes == nullptr) return LIME_ERR_PARAM;
  if (w->header_allowed) {
    *nbytes = 0;
    return LIME_ERR_PARAM;
  }
  uint64_t count = *nbytes;
  if (count != 0) {
    if (count > w->data_length - w->position) count = w->data_length - w->position;
    if (count > kMaxTransfer) {
      recordio_report_file(w->name, "limeWriteRecordData: Can't write %llu bytes\n",
                           static_cast<unsigned long long>(count));
      *nbytes = 0;
      return LIME_ERR_WRITE_FAILED;
    }
    if (count > 0 && source == nullptr) {
      *nbytes = 0;
      return LIME_ERR_PARAM;
    }
    size_t put = std::fwrite(source, 1, static_cast<size_t>(count), w->fp);
    *nbytes = put;
    if (put != count) return LIME_ERR_WRITE_FAILED;
    // Rewriting bytes after a seek back never takes more than is left.
    w->bytes_left -= count < w->bytes_left ? count : w->bytes_left;
    w->position += count;
  }
  // The record is finished with its last byte; a failure to write the
  // padding is the caller's failure too.
  if (w->bytes_left == 0) return limeWriterCloseRecord(w);
  return LIME_OK;
}

int limeWriterCloseRecord(LimeFileWriter* w) {
  if (w == nullptr) return LIME_ERR_PARAM;
  if (w->header_allowed) {
    if (!w->headers_written) return LIME_OK;  // no record yet: stay where we are
    uint64_t end;
    if (!fileOffset(w->data_start, w->data_length, static_cast<uint64_t>(w->padding), &end))
      return LIME_ERR_SEEK_FAILED;
    return seekTo(w->fp, end, w->name);
  }
  uint64_t rest = w->data_length - w->position;
  if (rest > lime_detail::kMaxOffset) return LIME_ERR_SEEK_FAILED;
  int st = skipWriterBytes(w, static_cast<off_t>(rest));
  if (st != LIME_OK) return st;
  static const unsigned char zeros[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  size_t pad = static_cast<size_t>(w->padding);
  if (std::fwrite(zeros, 1, pad, w->fp) != pad) return LIME_ERR_WRITE_FAILED;
  w->header_allowed = 1;
  return LIME_OK;
}

int limeWriterSeek(LimeFileWriter* w, off_t offset, int whence) {
  if (w == nullptr) return LIME_ERR_PARAM;
  if (whence == 1) return skipWriterBytes(w, offset);
  if (whence == 0) {
    off_t move;
    if (!lime_detail::moveTo(w->position, offset, &move)) return LIME_ERR_SEEK_FAILED;
    return skipWriterBytes(w, move);
  }
  recordio_report_file(w->name, "limeWriterSeek code %x not implemented yet\n",
                       static_cast<unsigned>(whence));
  return LIME_ERR_WRITE_FAILED;
}

int limeWriterSetState(LimeFileWriter* w, const LimeFileWriter* copy) {
  if (w == nullptr || copy == nullptr) return LIME_ERR_PARAM;
  // The stream and the name are this writer's own: a copy may come from
  // another node, where they mean nothing.
  FILE* own = w->fp;
  const char* name = w->name;
  *w = *copy;
  w->fp = own;
  w->name = name;
  uint64_t target;
  if (!fileOffset(w->data_start, w->position, 0, &target)) return LIME_ERR_SEEK_FAILED;
  return seekTo(w->fp, target, w->name);
}
