// LIME record layer: file handles, record handles, byte transfers,
// positioning, typed record search and state copies over the LIME
// container. Every function's contract is in lrl.h; in short:
//   files     LRL_open_read_file, LRL_open_write_file, LRL_close_*_file,
//             LRL_get_reader_pointer, LRL_set_reader_pointer;
//   reading   LRL_open_read_record, LRL_open_read_target_record,
//             LRL_read_bytes, LRL_seek_read_record, LRL_close_read_record,
//             LRL_next_record, LRL_next_message;
//   writing   LRL_create_record_writer, LRL_write_record_header,
//             LRL_open_write_record, LRL_write_bytes, LRL_seek_write_record,
//             LRL_close_write_record;
//   states    LRL_get_*_state, LRL_set_*_state, LRL_destroy_*_state_copy.
// Messages go to stderr (recordio_report); failed byte transfers end the
// job with status 1.
#include "lrl.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "recordio_report.h"

// ---- Files ----------------------------------------------------------------------

const char* LRL_file_name(const LRL_InFile* fr) { return fr ? fr->path : nullptr; }
const char* LRL_file_name(const LRL_OutFile* fr) { return fr ? fr->path : nullptr; }
const char* LRL_file_name(const LRL_InRecord* rr) { return rr ? LRL_file_name(rr->fr) : nullptr; }
const char* LRL_file_name(const LRL_OutRecord* rr) { return rr ? LRL_file_name(rr->fr) : nullptr; }

LRL_InFile* LRL_open_read_file(const char* path) {
  if (path == nullptr) return nullptr;
  auto* fr = static_cast<LRL_InFile*>(std::malloc(sizeof(LRL_InFile)));
  if (fr == nullptr) return nullptr;
  fr->path = strdup(path);
  fr->fp = fr->path ? std::fopen(path, "rb") : nullptr;
  if (fr->fp == nullptr) {
    std::free(fr->path);
    std::free(fr);
    return nullptr;
  }
  fr->dr = limeCreateReader(fr->fp, fr->path);
  if (fr->dr == nullptr) {
    std::fclose(fr->fp);
    std::free(fr->path);
    std::free(fr);
    return nullptr;
  }
  return fr;
}

namespace {

// Opens path for writing after its present contents, creating it when
// absent. The stream is not in append mode, so that positioning within a
// record (and closing one early) writes where the writer means to.
FILE* openForAppend(const char* path) {
  int fd = ::open(path, O_WRONLY | O_CREAT, 0666);
  if (fd < 0) return nullptr;
  FILE* fp = ::fdopen(fd, "wb");
  if (fp == nullptr) {
    ::close(fd);
    return nullptr;
  }
  if (fseeko(fp, 0, SEEK_END) != 0) {
    std::fclose(fp);
    return nullptr;
  }
  return fp;
}

}  // namespace

LRL_OutFile* LRL_open_write_file(const char* path, int mode) {
  if (path == nullptr) {
    recordio_report("LRL_open_write_file: failed to open %s for writing\n", "(null)");
    return nullptr;
  }
  auto* fr = static_cast<LRL_OutFile*>(std::malloc(sizeof(LRL_OutFile)));
  if (fr == nullptr) {
    recordio_report("LRL_open_write_file: failed to open %s for writing\n", path);
    return nullptr;
  }
  fr->path = strdup(path);
  fr->fp = fr->path == nullptr ? nullptr
           : (mode == 2)       ? openForAppend(path)
                               : std::fopen(path, "wb");
  if (fr->fp == nullptr) {
    recordio_report("LRL_open_write_file: failed to open %s for writing\n", path);
    std::free(fr->path);
    std::free(fr);
    return nullptr;
  }
  fr->dg = limeCreateWriter(fr->fp, fr->path);
  if (fr->dg == nullptr) {
    recordio_report_file(path, "LRL_open_write_file: limeCreateWriter failed\n");
    std::fclose(fr->fp);
    std::free(fr->path);
    std::free(fr);
    return nullptr;
  }
  return fr;
}

int LRL_close_read_file(LRL_InFile* fr) {
  if (fr == nullptr) return 0;
  limeDestroyReader(fr->dr);
  int rc = std::fclose(fr->fp);
  std::free(fr->path);
  std::free(fr);
  return rc == 0 ? 0 : LRL_ERR_CLOSE;
}

int LRL_close_write_file(LRL_OutFile* fr) {
  if (fr == nullptr) return 0;
  limeDestroyWriter(fr->dg);
  // Buffered data reach the file only here: a failed flush or close means
  // the records are not in the file, which is a failure of the write.
  bool bad = std::fflush(fr->fp) != 0 || std::ferror(fr->fp) != 0;
  if (std::fclose(fr->fp) != 0) bad = true;
  if (bad)
    recordio_report_file(fr->path, "LRL_close_write_file: error writing or closing the file\n");
  std::free(fr->path);
  std::free(fr);
  return bad ? LRL_ERR_CLOSE : 0;
}

off_t LRL_get_reader_pointer(LRL_InFile* fr) {
  if (fr == nullptr) return -1;
  return limeGetReaderPointer(fr->dr);
}

int LRL_set_reader_pointer(LRL_InFile* fr, off_t position) {
  if (fr == nullptr) return LRL_ERR_SEEK;
  return limeSetReaderPointer(fr->dr, position) == LIME_OK ? 0 : LRL_ERR_SEEK;
}

// ---- Records being read ---------------------------------------------------------

LRL_InRecord* LRL_open_read_record(LRL_InFile* fr, uint64_t* size, const char** type,
                                   int* status) {
  static const char* who = "LRL_open_read_record";
  if (fr == nullptr) return nullptr;
  auto* rr = static_cast<LRL_InRecord*>(std::malloc(sizeof(LRL_InRecord)));
  if (rr == nullptr) {
    recordio_report_file(fr->path, "%s: Can't malloc reader\n", who);
    return nullptr;
  }
  rr->fr = fr;
  int st = limeReaderNextRecord(fr->dr);
  if (st != LIME_OK) {
    std::free(rr);
    if (st == LIME_END_OF_FILE) {
      if (status) *status = LRL_END_OF_FILE;
    } else {
      recordio_report_file(fr->path, "%s lime error %d getting next record header\n", who, st);
      if (status) *status = LRL_ERR_READ;
    }
    return nullptr;
  }
  if (size) *size = limeReaderBytes(fr->dr);
  if (type) *type = limeReaderType(fr->dr);
  if (status) *status = LRL_OK;
  return rr;
}

LRL_InRecord* LRL_open_read_target_record(LRL_InFile* fr, const char* const* types,
                                          int ntypes, uint64_t* size, const char** type,
                                          int* status) {
  if (fr == nullptr) return nullptr;
  for (;;) {
    const char* found = nullptr;
    LRL_InRecord* rr = LRL_open_read_record(fr, size, &found, status);
    if (rr == nullptr) return nullptr;
    if (type) *type = found;
    if (ntypes <= 0) return rr;
    for (int i = 0; i < ntypes; ++i)
      if (types[i] != nullptr && found != nullptr && std::strcmp(found, types[i]) == 0)
        return rr;
    int st = LRL_close_read_record(rr);
    if (st != LRL_OK) {
      if (status) *status = st;
      return nullptr;
    }
  }
}

uint64_t LRL_read_bytes(LRL_InRecord* rr, char* buf, uint64_t count) {
  if (rr == nullptr || rr->fr == nullptr) return 0;
  LimeFileReader* dr = rr->fr->dr;
  if (dr->data_length == 0) return 0;  // an empty record is read as empty
  uint64_t n = count;
  int st = limeReaderReadData(buf, &n, dr);
  if (st != LIME_OK) {
    recordio_fatal_file(rr->fr->path, 1, "%s: LIME error %d has occurred\n", "LRL_read_bytes", st);
  }
  return n;
}

int LRL_seek_read_record(LRL_InRecord* rr, off_t offset) {
  if (rr == nullptr || rr->fr == nullptr) return LRL_ERR_SEEK;
  int st = limeReaderSeek(rr->fr->dr, offset, 0);
  if (st != LIME_OK) {
    recordio_report_file(rr->fr->path,
                         "LRL_seek_read_record: some error has occurred. status is: %d\n", st);
    return LRL_ERR_SEEK;
  }
  return 0;
}

namespace {

// The LIME reader or writer of the file behind a record handle.
LimeFileReader* lime_of(LRL_InRecord* rr) { return rr->fr->dr; }
LimeFileWriter* lime_of(LRL_OutRecord* rr) { return rr->fr->dg; }

// Closes the LIME record of a record handle (Record: LRL_InRecord or
// LRL_OutRecord, `close` the close of its Lime reader or writer) and frees
// the handle; 0, or LRL_ERR_CLOSE.
template <typename Record, typename Lime>
int close_record(Record* rr, int (*close)(Lime*)) {
  if (rr == nullptr) return LRL_ERR_CLOSE;
  int st = rr->fr ? close(lime_of(rr)) : LIME_ERR_PARAM;
  std::free(rr);
  return st == LIME_OK ? 0 : LRL_ERR_CLOSE;
}

}  // namespace

int LRL_close_read_record(LRL_InRecord* rr) {
  return close_record(rr, limeReaderCloseRecord);
}

int LRL_next_record(LRL_InRecord* rr) {
  if (rr == nullptr || rr->fr == nullptr) return LRL_ERR_NEXT;
  int st = limeReaderNextRecord(rr->fr->dr);
  if (st != LIME_OK) {
    recordio_report_file(rr->fr->path, "LRL_next_record: LIME error %d\n", st);
    return LRL_ERR_NEXT;
  }
  return 0;
}

int LRL_next_message(LRL_InFile* fr) {
  if (fr == nullptr) return LRL_ERR_NEXT;
  for (;;) {
    int st = limeReaderNextRecord(fr->dr);
    if (st != LIME_OK) {
      recordio_report_file(fr->path, "LRL_next_message: LIME error %d\n", st);
      return LRL_ERR_NEXT;
    }
    int msg_end = limeReaderMEFlag(fr->dr);
    recordio_report("LRL_next_message skipping msg_end %d status %d\n", msg_end, st);
    if (msg_end == 1) return 0;
  }
}

// ---- Records being written ------------------------------------------------------

LRL_OutRecord* LRL_create_record_writer(LRL_OutFile* fr) {
  if (fr == nullptr) return nullptr;
  auto* rr = static_cast<LRL_OutRecord*>(std::malloc(sizeof(LRL_OutRecord)));
  if (rr == nullptr) {
    recordio_report_file(fr->path, "%s: Can't malloc writer\n", "LRL_create_record_writer");
    return nullptr;
  }
  rr->fr = fr;
  return rr;
}

int LRL_write_record_header(LRL_OutRecord* rr, int do_mb, int do_me, uint64_t size,
                            const char* lime_type) {
  static const char* who = "LRL_write_record_header";
  int st = LIME_ERR_PARAM;
  if (rr != nullptr && rr->fr != nullptr) {
    LimeHeader* h = limeCreateHeader(do_mb, do_me, lime_type, size);
    if (h != nullptr) {
      st = limeWriteRecordHeader(h, rr->fr->dg);
      limeDestroyHeader(h);
    }
  }
  if (st != LIME_OK) {
    recordio_report_file(LRL_file_name(rr), "%s: fatal error. LIME status is: %d\n", who, st);
    return LRL_ERR_HEADER;
  }
  return 0;
}

LRL_OutRecord* LRL_open_write_record(LRL_OutFile* fr, int do_mb, int do_me, uint64_t size,
                                     const char* lime_type) {
  LRL_OutRecord* rr = LRL_create_record_writer(fr);
  if (rr == nullptr) return nullptr;
  if (LRL_write_record_header(rr, do_mb, do_me, size, lime_type) != 0) {
    std::free(rr);
    return nullptr;
  }
  return rr;
}

uint64_t LRL_write_bytes(LRL_OutRecord* rr, const char* buf, uint64_t count) {
  if (rr == nullptr || rr->fr == nullptr) return 0;
  uint64_t n = count;
  int st = limeWriteRecordData(buf, &n, rr->fr->dg);
  if (st != LIME_OK) {
    recordio_fatal_file(rr->fr->path, 1,
                        "LRL_write_bytes: some error has occurred. status is: %d\n", st);
  }
  return n;
}

int LRL_seek_write_record(LRL_OutRecord* rr, off_t offset) {
  if (rr == nullptr) {
    recordio_report("LRL_seek_write_record: null record writer\n");
    return LRL_ERR_SEEK;
  }
  if (rr->fr == nullptr) {
    recordio_report("LRL_seek_write_record: null file writer\n");
    return LRL_ERR_SEEK;
  }
  int st = limeWriterSeek(rr->fr->dg, offset, 0);
  if (st != LIME_OK) {
    recordio_report_file(rr->fr->path, "LRL_seek_write_record: LIME error %d\n", st);
    return LRL_ERR_SEEK;
  }
  return 0;
}

int LRL_close_write_record(LRL_OutRecord* rr) {
  return close_record(rr, limeWriterCloseRecord);
}

// ---- State copies ---------------------------------------------------------------

namespace {

// The state of the LIME reader or writer (Lime) behind a record handle:
// get_state copies it into new memory (null and 0 when there is no handle
// or no memory, after "<who>: Can't malloc <what> state"); set_state takes a
// copy back and returns to the start of the record's data.
template <typename Record, typename Lime>
void get_state(Record* rr, void** state_copy, size_t* state_size, const char* who,
               const char* what) {
  *state_copy = nullptr;
  *state_size = 0;
  if (rr == nullptr || rr->fr == nullptr) return;
  void* copy = std::malloc(sizeof(Lime));
  if (copy == nullptr) {
    recordio_report_file(LRL_file_name(rr), "%s: Can't malloc %s state\n", who, what);
    return;
  }
  std::memcpy(copy, lime_of(rr), sizeof(Lime));
  *state_copy = copy;
  *state_size = sizeof(Lime);
}

// The copies may arrive from another node as bytes in any buffer: they are
// taken apart through a local, aligned value. Their stream and header
// pointers are never used.
template <typename Record, typename Lime>
int set_state(Record* rr, const void* state_copy, int (*set)(Lime*, const Lime*),
              int (*seek)(Lime*, off_t, int)) {
  if (rr == nullptr || rr->fr == nullptr || state_copy == nullptr) return LRL_ERR_STATE;
  Lime copy;
  std::memcpy(&copy, state_copy, sizeof copy);
  if (set(lime_of(rr), &copy) != LIME_OK) return LRL_ERR_STATE;
  if (seek(lime_of(rr), 0, 0) != LIME_OK) return LRL_ERR_SEEK;
  return 0;
}

}  // namespace

void LRL_get_reader_state(LRL_InRecord* rr, void** state_copy, size_t* state_size) {
  get_state<LRL_InRecord, LimeFileReader>(rr, state_copy, state_size, "LRL_get_reader_state",
                                          "reader");
}

void LRL_get_writer_state(LRL_OutRecord* rr, void** state_copy, size_t* state_size) {
  get_state<LRL_OutRecord, LimeFileWriter>(rr, state_copy, state_size, "LRL_get_writer_state",
                                           "writer");
}

int LRL_set_reader_state(LRL_InRecord* rr, const void* state_copy) {
  return set_state(rr, state_copy, limeReaderSetState, limeReaderSeek);
}

int LRL_set_writer_state(LRL_OutRecord* rr, const void* state_copy) {
  return set_state(rr, state_copy, limeWriterSetState, limeWriterSeek);
}

void LRL_destroy_reader_state_copy(void* state_copy) { std::free(state_copy); }
void LRL_destroy_writer_state_copy(void* state_copy) { std::free(state_copy); }
