// LIME streaming reader: headers, data and positioning within the current
// record, over a stream that the caller owns.
//
// limeCreateReader/limeDestroyReader   make and free a reader.
// limeReaderNextRecord                 skips to and parses the next header.
// limeReaderReadData                   reads data of the current record.
// limeReaderCloseRecord, limeReaderSeek  skip or move within the record.
// limeReaderSetState                   restores a copy of a reader's counters.
// limeGetReaderPointer/limeSetReaderPointer  record boundaries in the file.
// limeReader{MB,ME}Flag, Type, Bytes, PadBytes  queries.
// A header's data length is checked against what the file holds after the
// header before it is accepted, so nothing above trusts a length that the
// file cannot back. Failures are statuses; a header of an unknown version,
// or no memory for a header just read, ends the job with status 1.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "lime.h"
#include "lime_internal.h"
#include "recordio_report.h"

using lime_detail::fileOffset;
using lime_detail::kMaxOffset;
using lime_detail::kMaxTransfer;
using lime_detail::seekTo;
using lime_detail::seekWithin;

namespace {

// Moves the read position by offset bytes; beyond the data it stops at the
// end, and at the end the stream is left past the padding, at the next
// header. A target before the first data byte is refused.
int skipReaderBytes(LimeFileReader* r, off_t offset) {
  return seekWithin(r->fp, r->data_start, r->data_length, static_cast<uint64_t>(r->padding), offset,
                    &r->position, "skipReaderBytes", "fseeko can't seek to ", ". off_t too small.",
                    r->name);
}

// Bytes the stream holds from the current position on, or -1 when the
// stream is not a regular file (then no bound is known).
long long bytesLeftInFile(FILE* fp) {
  struct stat st;
  if (fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  off_t here = ftello(fp);
  if (here < 0) return -1;
  return st.st_size > here ? static_cast<long long>(st.st_size - here) : 0;
}

int readAndParseHeader(LimeFileReader* r) {
  static const char* who = "lime::readAndParseHeader";
  limeDestroyHeader(r->header);
  r->header = nullptr;

  uint64_t items[LIME_HDR_BYTES / 8];
  size_t got = std::fread(items, 8, LIME_HDR_BYTES / 8, r->fp);
  if (got < LIME_HDR_BYTES / 8) {
    if (std::feof(r->fp)) return LIME_END_OF_FILE;
    recordio_report_file(r->name, "%s read %d but wanted %d\n", who, static_cast<int>(got),
                         LIME_HDR_BYTES / 8);
    return LIME_ERR_READ_FAILED;
  }
  const auto* buf = reinterpret_cast<const unsigned char*>(items);
  uint32_t magic;
  uint16_t version;
  uint64_t length;
  std::memcpy(&magic, buf, 4);
  std::memcpy(&version, buf + 4, 2);
  std::memcpy(&length, buf + 8, 8);
  magic = big_endian_long(magic);
  version = big_endian_short(version);
  length = big_endian_long_long(length);
  if (magic != static_cast<uint32_t>(LIME_MAGIC_NO)) {
    recordio_report_file(r->name, "%s: wrong magic number: read %x but wanted %x\n", who, magic,
                         static_cast<unsigned>(LIME_MAGIC_NO));
    return LIME_ERR_READ_FAILED;
  }
  if (version != LIME_VERSION) {
    recordio_fatal_file(r->name, 1, "%s Unknown Lime Version\n", who);
  }
  // The data length comes from the file: it must fit in what follows.
  long long left = bytesLeftInFile(r->fp);
  if (left >= 0 && length > static_cast<unsigned long long>(left)) {
    recordio_report_file(r->name, "%s: data length %llu exceeds the %lld bytes left in the file\n",
                         who, static_cast<unsigned long long>(length), left);
    return LIME_ERR_READ_FAILED;
  }
  if (length > kMaxOffset) {
    recordio_report_file(r->name, "%s: data length %llu too large\n", who,
                         static_cast<unsigned long long>(length));
    return LIME_ERR_READ_FAILED;
  }
  int mb = (buf[6] & 0x80) ? 1 : 0;
  int me = (buf[6] & 0x40) ? 1 : 0;
  char type[LIME_TYPE_BYTES + 1];
  std::memcpy(type, buf + 16, LIME_TYPE_BYTES);
  type[LIME_TYPE_BYTES] = '\0';
  r->header = limeCreateHeader(mb, me, type, length);
  if (r->header == nullptr) {
    recordio_fatal_file(r->name, 1, "%s ERROR; Couldn't create header\n", who);
  }
  return LIME_OK;
}

}  // namespace

LimeFileReader* limeCreateReader(FILE* fp, const char* name) {
  auto* r = static_cast<LimeFileReader*>(std::calloc(1, sizeof(LimeFileReader)));
  if (r == nullptr) return nullptr;
  r->fp = fp;
  r->name = name;
  return r;
}

void limeDestroyReader(LimeFileReader* r) {
  if (r == nullptr) return;
  limeDestroyHeader(r->header);
  std::free(r);
}

int limeReaderNextRecord(LimeFileReader* r) {
  static const char* who = "limeReaderNextRecord";
  if (r == nullptr) {
    recordio_report("%s LIME_ERR_PARAM\n", who);
    return LIME_ERR_PARAM;
  }
  int st;
  if (r->header_read) {
    // data_length <= kMaxOffset and position <= data_length, so this fits.
    st = skipReaderBytes(r, static_cast<off_t>(r->data_length - r->position));
    if (st >= 0) st = readAndParseHeader(r);
    if (st < 0) {
      if (st != LIME_END_OF_FILE) recordio_report_file(r->name, "%s returns %d\n", who, st);
      return st;
    }
  } else {
    st = readAndParseHeader(r);
    if (st < 0) {
      if (st != LIME_END_OF_FILE) recordio_report_file(r->name, "%s returning %d\n", who, st);
      return st;
    }
    r->header_read = 1;
  }
  if (r->header == nullptr) {
    recordio_report_file(r->name, "%s No header info on this node\n", who);
    return LIME_ERR_PARAM;
  }
  r->data_length = r->header->data_length;
  r->position = 0;
  off_t here = ftello(r->fp);
  if (here < 0) return LIME_ERR_SEEK_FAILED;
  r->data_start = static_cast<uint64_t>(here);
  r->padding = lime_padding(r->data_length);
  return LIME_OK;
}

int limeReaderReadData(void* dest, uint64_t* nbytes, LimeFileReader* r) {
  if (r == nullptr || nbytes == nullptr) return LIME_ERR_PARAM;
  uint64_t count = *nbytes;
  if (count == 0) return LIME_OK;  // a request for nothing is never an error
  if (r->position == r->data_length) {
    *nbytes = 0;
    return LIME_END_OF_RECORD;
  }
  if (count > r->data_length - r->position) count = r->data_length - r->position;
  if (count > kMaxTransfer) {
    recordio_report_file(r->name, "limeReaderReadData Can't read %llu bytes\n",
                         static_cast<unsigned long long>(count));
    *nbytes = 0;
    return LIME_ERR_READ_FAILED;
  }
  if (dest == nullptr) {
    *nbytes = 0;
    return LIME_ERR_PARAM;
  }
  size_t got = std::fread(dest, 1, static_cast<size_t>(count), r->fp);
  *nbytes = got;
  if (got != count) return LIME_ERR_READ_FAILED;
  r->position += count;
  return LIME_OK;
}

int limeReaderCloseRecord(LimeFileReader* r) {
  if (r == nullptr) return LIME_ERR_PARAM;
  if (!r->header_read) return LIME_OK;  // no record yet: nothing to skip
  uint64_t rest = r->data_length - r->position;
  if (rest > kMaxOffset) {
    recordio_report_file(r->name, "limeReaderCloseRecord: can't skip %llu bytes\n",
                         static_cast<unsigned long long>(rest));
    return LIME_ERR_SEEK_FAILED;
  }
  return skipReaderBytes(r, static_cast<off_t>(rest));
}

int limeReaderSeek(LimeFileReader* r, off_t offset, int whence) {
  if (r == nullptr) return LIME_ERR_PARAM;
  if (whence == 1) return skipReaderBytes(r, offset);
  if (whence == 0) {
    off_t move;
    if (!lime_detail::moveTo(r->position, offset, &move)) return LIME_ERR_SEEK_FAILED;
    return skipReaderBytes(r, move);
  }
  recordio_report_file(r->name, "limeReaderSeek code %x not implemented yet\n",
                       static_cast<unsigned>(whence));
  return LIME_ERR_SEEK_FAILED;
}

int limeReaderSetState(LimeFileReader* r, const LimeFileReader* copy) {
  if (r == nullptr || copy == nullptr) return LIME_ERR_PARAM;
  r->header_read = copy->header_read;
  r->data_length = copy->data_length;
  r->position = copy->position;
  r->data_start = copy->data_start;
  r->padding = copy->padding;
  uint64_t target;
  if (!fileOffset(r->data_start, r->position, 0, &target)) return LIME_ERR_SEEK_FAILED;
  return seekTo(r->fp, target, r->name);
}

off_t limeGetReaderPointer(const LimeFileReader* r) {
  if (r == nullptr) return -1;
  if (!r->header_read) return ftello(r->fp);
  uint64_t end;
  if (!fileOffset(r->data_start, r->data_length, static_cast<uint64_t>(r->padding), &end))
    return -1;
  return static_cast<off_t>(end);
}

int limeSetReaderPointer(LimeFileReader* r, off_t position) {
  if (r == nullptr) return LIME_ERR_PARAM;
  if (position < 0 || fseeko(r->fp, position, SEEK_SET) != 0) return LIME_ERR_SEEK_FAILED;
  limeDestroyHeader(r->header);
  r->header = nullptr;
  r->header_read = 0;
  r->data_length = 0;
  r->position = 0;
  r->data_start = 0;
  r->padding = 0;
  return LIME_OK;
}

int limeReaderMBFlag(const LimeFileReader* r) {
  return (r == nullptr || r->header == nullptr) ? -1 : r->header->MB_flag;
}
int limeReaderMEFlag(const LimeFileReader* r) {
  return (r == nullptr || r->header == nullptr) ? -1 : r->header->ME_flag;
}
const char* limeReaderType(const LimeFileReader* r) {
  return (r == nullptr || r->header == nullptr) ? nullptr : r->header->type;
}
uint64_t limeReaderBytes(const LimeFileReader* r) {
  return (r == nullptr || r->header == nullptr) ? 0 : r->header->data_length;
}
int limeReaderPadBytes(const LimeFileReader* r) {
  return (r == nullptr || r->header == nullptr) ? 0 : lime_padding(r->header->data_length);
}
